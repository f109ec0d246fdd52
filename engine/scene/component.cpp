/*
 * Keeps a component's enabled state in step with its scene and forwards routines and delayed calls
 * to the engine's schedulers. Those are reached through the owning object and its scene, so the
 * component must be attached before it starts any.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng {

// Owner, awake and start flags are left out of this list on purpose of the copy: they take their
// in-class defaults.
Component::Component(const Component& other)
    : Object(other), cloner_(other.cloner_), rebuilder_(other.rebuilder_), typeName_(other.typeName_), enabled_(other.enabled_), steps_(other.steps_) {}

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !owner_->destroyPending();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or under an inactive object, only the flag changes; the scene is told nothing
  // here.
  if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (enabled)
    owner_->scene().Enable(*this);
  else
    owner_->scene().Disable(*this);
}

std::string Component::TypeName() const {
  const char* raw = typeName_ ? typeName_ : typeid(*this).name();
  int status = 0;
  // The demangled name is allocated with malloc, so it is copied into a string and then freed.
  // When demangling fails the raw name is used, and free accepts the null.
  char* d = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : raw;
  std::free(d);
  return out;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return scene().engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (handle) scene().engine().routines().Stop(handle);
  // Cleared even if the routine had already ended, so the caller cannot stop it twice through this
  // handle.
  handle = {};
}

void Component::StopAllRoutines() { scene().engine().routines().StopAll(*this); }

bool Component::IsRunning(const RoutineHandle& handle) const { return scene().engine().routines().IsRunning(handle); }

DelayedCallHandle Component::Invoke(std::function<void()> call, float seconds, bool unscaled) {
  return scene().engine().delayedCalls().Add(*this, seconds, std::move(call), unscaled);
}

void Component::CancelInvoke(DelayedCallHandle handle) { scene().engine().delayedCalls().Cancel(handle); }
void Component::CancelInvoke() { scene().engine().delayedCalls().CancelAll(*this); }
bool Component::IsInvoking() const { return scene().engine().delayedCalls().HasPending(*this); }

}  // namespace eng
