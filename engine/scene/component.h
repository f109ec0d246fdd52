#pragma once
// Base of every component. The engine calls the lifecycle steps in the frame order written in
// engine/core/engine.h; each step is guarded: an exception escaping it is logged as an error
// naming the object and the step, and the frame goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/scene/object.h"
#include "engine/time/routine.h"

namespace eng {

class GameObject;
class Scene;
class Collider;

// The frame steps a component type overrides, so the scene visits only components that have one.
enum StepBit : std::uint8_t { kUpdateStep = 1, kLateUpdateStep = 2, kAllSteps = 3 };

class Component;
namespace detail {
// A type that inherits Component's own do-nothing step names it as Component's member; an
// override names it as the type's. Anything unclear (hidden, overloaded) counts as having it.
template <class T>
constexpr std::uint8_t StepsOf();
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // a copy starts fresh: not awake, not started, no owner yet
  Component& operator=(const Component&) { return *this; }
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  const std::string& name() const;          // the object's name
  Scene& scene() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);            // runs the enable / disable step when active
  bool isActiveAndEnabled() const;
  std::string TypeName() const;             // readable type name, for log lines

  // --- lifecycle steps (override what you need) ---
  virtual void Awake() {}                   // at creation (or first activation), in creation order
  virtual void OnEnable() {}
  virtual void Start() {}                   // once, before the first Update
  virtual void Update() {}
  virtual void LateUpdate() {}              // after every Update, tween, routine and delayed call
  virtual void OnTriggerEnter(Collider&) {} // a trigger overlap began (both objects are told)
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

  // --- waiting routines owned by this component (stopped when its object is disabled or destroyed) ---
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);  // also clears the handle; stopping an ended one is a no-op
  void StopAllRoutines();
  bool IsRunning(const RoutineHandle& handle) const;

  // --- delayed calls owned by this component (cancelled with it) ---
  DelayedCallHandle Invoke(std::function<void()> call, float seconds, bool unscaled = false);
  template <class C>
  DelayedCallHandle Invoke(void (C::*method)(), float seconds) {
    Ref<C> self(static_cast<C*>(this));
    return Invoke([self, method] { (self.Get().*method)(); }, seconds);
  }
  void CancelInvoke(DelayedCallHandle handle);
  void CancelInvoke();                      // every pending call of this component
  bool IsInvoking() const;

 private:
  friend class GameObject;
  friend class Scene;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  // Makes `self` (of the same type) a fresh copy of `original` in its own storage (a reused copy).
  using Rebuilder = void (*)(Component& self, const Component& original) noexcept;

  GameObject* owner_ = nullptr;
  Cloner cloner_ = nullptr;
  Rebuilder rebuilder_ = nullptr;
  const char* typeName_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableSignalled_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  std::uint8_t steps_ = kAllSteps;  // narrowed by AddComponent to the steps the type overrides
};

template <class T>
constexpr std::uint8_t detail::StepsOf() {
  std::uint8_t steps = 0;
  if constexpr (requires { &T::Update; }) {
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) steps |= kUpdateStep;
  } else {
    steps |= kUpdateStep;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) steps |= kLateUpdateStep;
  } else {
    steps |= kLateUpdateStep;
  }
  return steps;
}

}  // namespace eng
