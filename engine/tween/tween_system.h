#pragma once
// The engine's tween service: owns every running tween and sequence and updates them, in the
// order they were made, in Phase::Tweens (after Update, before routines and delayed calls).
// Reach it with Engine::Current().Get<TweenSystem>(); the shortcuts in tweens.h do.
//
// Target operations act on the tweens made for a target (a scene object, a component or a
// material; a sequence only when it was given the target with SetTarget). Tweens nested in a
// sequence belong to the sequence and are not found by them.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace eng {

class Clock;

class Object;
class Material;

namespace detail {
class TweenCore;
}

class TweenSystem : public Service {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  void OnPhase(Phase phase) override;  // updates every tween in Phase::Tweens

  // Each answers how many tweens it acted on.
  // Kill where they stand: no completion, OnComplete does not run, OnKill does. complete=true
  // completes each first (its OnComplete runs).
  int KillTweens(const Object& target, bool complete = false);
  int KillTweens(const Material& target, bool complete = false);
  int KillTweensWithId(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);
  int PauseTweens(const Object& target);
  int PlayTweens(const Object& target);
  int CompleteTweens(const Object& target);

  bool IsTweening(const Object& target) const;    // any active tween of the target
  bool IsTweening(const Material& target) const;
  int Count() const;                              // active tweens and sequences (nested ones not counted)

  // --- for the tween module ---
  void Add(const std::shared_ptr<detail::TweenCore>& core);  // starts counting from the next frame
  const Clock& clock() const;

 private:
  template <class Match, class Act>
  int ForEachRoot(Match match, Act act);
  void Step();

  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenCore>> roots_;  // creation order
};

}  // namespace eng
