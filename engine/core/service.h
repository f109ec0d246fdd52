#pragma once
// A module's per-engine state (tweens, physics world, UI layout), made on first use by
// Engine::Get<S>() and told of the engine's frame phases. A service header needs only this one.
namespace eng {

class Engine;

enum class Phase { Tweens, Physics, EndOfFrame };

class Service {
 public:
  virtual ~Service() = default;
  virtual void OnPhase(Phase) {}
};

}  // namespace eng
