/*
 * Builds tween cores from a getter, a setter and an end value or punch, and registers them with
 * the current engine's TweenSystem. A maker fills in the core first, then hands it to Add, and the
 * returned Tween wraps that same core. No getter is called here; the start value is read when the
 * tween starts up.
 */
#pragma once
// Inside the tween module: how the functions of tweens.h build their tweens.
#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_internal.h"
#include "engine/tween/tween_system.h"

namespace eng::detail {

inline TweenSystem& Tweens() { return Engine::Current().Get<TweenSystem>(); }

inline double DurationOf(float seconds) { return seconds > 0 ? seconds : 0; }  // NaN and negatives: instant

template <class T>
Tween MakeValueTween(const TweenTarget& subject, std::function<T()> get, std::function<void(const T&)> set, T to,
                     float duration) {
  // Thrown before anything is registered, so a bad call leaves no half-built tween in the system.
  if (!get || !set) throw Error("a tween needs both a getter and a setter");
  auto core = std::make_shared<ValueTweener<T>>();
  // Both begin as the same object. SetTarget later changes only `target`, so `subject` keeps
  // guarding what the getter and setter touch.
  core->subject = subject;
  core->target = subject;
  core->get = std::move(get);
  core->set = std::move(set);
  core->endValue = to;
  core->duration = DurationOf(duration);
  Tweens().Add(core);
  return Tween(core);
}

// Neither registers the core nor fills its accessors: the caller must set one getter and setter
// pair, then call Add.
inline std::shared_ptr<PunchTweener> NewPunch(const TweenTarget& subject, Vec3 punch, float duration, int vibrato,
                                              float elasticity) {
  auto core = std::make_shared<PunchTweener>();
  core->subject = subject;
  core->target = subject;
  core->punch = punch;
  // -5 becomes 0 and 5000 becomes 1000.
  core->vibrato = std::clamp(vibrato, 0, 1000);
  core->elasticity = elasticity;
  core->duration = DurationOf(duration);
  return core;
}

inline Tween MakePunchTween(const TweenTarget& subject, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                            Vec3 punch, float duration, int vibrato, float elasticity) {
  if (!get || !set) throw Error("a punch needs both a getter and a setter");
  auto core = NewPunch(subject, punch, duration, vibrato, elasticity);
  core->get = std::move(get);
  core->set = std::move(set);
  Tweens().Add(core);
  return Tween(core);
}

inline Tween MakeRotationPunch(const TweenTarget& subject, std::function<Quat()> get,
                               std::function<void(const Quat&)> set, Vec3 punchDegrees, float duration, int vibrato,
                               float elasticity) {
  auto core = NewPunch(subject, punchDegrees, duration, vibrato, elasticity);
  // Filling this pair instead of get and set is what makes the punch a rotation.
  core->getRotation = std::move(get);
  core->setRotation = std::move(set);
  Tweens().Add(core);
  return Tween(core);
}

}  // namespace eng::detail
