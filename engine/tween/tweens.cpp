/*
 * Turns each public call into a getter and setter pair for one property and passes it to the
 * factory helpers, which register the tween. The transform and punch functions capture a raw
 * object pointer and name that object as the target, so the system stops the tween before the
 * pointer is used on a destroyed object. The getter and setter variants carry no target. The
 * target operations at the end forward to the current engine's TweenSystem.
 */
#include "engine/tween/tweens.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween_factory_internal.h"

namespace eng {

using detail::MakePunchTween;
using detail::MakeValueTween;
using detail::TweenTarget;

namespace {

// One axis of a position, written back with the other axes as they are at that moment.
Tween AxisTween(GameObject& o, int axis, bool local, float to, float duration) {
  GameObject* g = &o;  // called only while the target is alive
  // Only a float is interpolated, so relative ends, distances and speeds concern this axis alone.
  return MakeValueTween<float>(
      TweenTarget::Of(o),
      [g, axis, local] { return (local ? g->localPosition() : g->position())[axis]; },
      [g, axis, local](const float& v) {
        // Reading the whole position afresh lets tweens on different axes run together. With axis
        // 1 and v = 7, (1, 2, 3) becomes (1, 7, 3); if another tween has since moved x to 4, the
        // result is (4, 7, 3).
        Vec3 p = local ? g->localPosition() : g->position();
        p[axis] = v;
        if (local) g->SetLocalPosition(p);
        else g->SetPosition(p);
      },
      to, duration);
}

// Fills a RotationTweener directly, because the end may be Euler angles or a quaternion and
// MakeValueTween takes a single end type. `eulerGiven` tells which of `euler` and `q` is the real
// end; the caller passes a filler for the other.
Tween RotationTween(GameObject& o, bool local, bool eulerGiven, Vec3 euler, Quat q, float duration, RotateMode mode) {
  GameObject* g = &o;
  auto core = std::make_shared<detail::RotationTweener>();
  core->subject = TweenTarget::Of(o);
  core->target = core->subject;
  // The getter and the setter must use the same space. Reading a local rotation and writing it as
  // a world one would make a child of a turned parent jump.
  core->get = [g, local] { return local ? g->localRotation() : g->rotation(); };
  core->set = [g, local](const Quat& r) {
    if (local) g->SetLocalRotation(r);
    else g->SetRotation(r);
  };
  core->eulerGiven = eulerGiven;
  core->endEuler = euler;
  core->endQuat = q;
  core->mode = mode;
  core->duration = detail::DurationOf(duration);
  detail::Tweens().Add(core);
  return Tween(core);
}

}  // namespace

// ---- transform ----

Tween TweenPosition(GameObject& o, Vec3 to, float duration) {
  // The position is read when the tween starts up, not here, so a move made between this call and
  // the start is taken into account.
  GameObject* g = &o;
  return MakeValueTween<Vec3>(
      TweenTarget::Of(o), [g] { return g->position(); }, [g](const Vec3& v) { g->SetPosition(v); }, to, duration);
}
// The number picks the component (0 is x, 1 is y, 2 is z) and `false` selects world space.
Tween TweenPositionX(GameObject& o, float to, float duration) { return AxisTween(o, 0, false, to, duration); }
Tween TweenPositionY(GameObject& o, float to, float duration) { return AxisTween(o, 1, false, to, duration); }
Tween TweenPositionZ(GameObject& o, float to, float duration) { return AxisTween(o, 2, false, to, duration); }

Tween TweenLocalPosition(GameObject& o, Vec3 to, float duration) {
  GameObject* g = &o;
  return MakeValueTween<Vec3>(
      TweenTarget::Of(o), [g] { return g->localPosition(); }, [g](const Vec3& v) { g->SetLocalPosition(v); }, to,
      duration);
}
// Same axis numbers as the world versions, with `true` selecting the position relative to the
// parent.
Tween TweenLocalPositionX(GameObject& o, float to, float duration) { return AxisTween(o, 0, true, to, duration); }
Tween TweenLocalPositionY(GameObject& o, float to, float duration) { return AxisTween(o, 1, true, to, duration); }
Tween TweenLocalPositionZ(GameObject& o, float to, float duration) { return AxisTween(o, 2, true, to, duration); }

// The identity quaternion only fills the unused slot; the end stays in Euler angles so that `mode`
// can still choose how to turn.
Tween TweenRotation(GameObject& o, Vec3 eulerDegrees, float duration, RotateMode mode) {
  return RotationTween(o, false, true, eulerDegrees, kIdentity, duration, mode);
}
// A quaternion cannot express more than one full turn, so there is no mode to choose and the path
// is always Shortest.
Tween TweenRotation(GameObject& o, Quat to, float duration) {
  return RotationTween(o, false, false, Vec3{0, 0, 0}, to, duration, RotateMode::Shortest);
}
Tween TweenLocalRotation(GameObject& o, Vec3 eulerDegrees, float duration, RotateMode mode) {
  return RotationTween(o, true, true, eulerDegrees, kIdentity, duration, mode);
}
Tween TweenLocalRotation(GameObject& o, Quat to, float duration) {
  return RotationTween(o, true, false, Vec3{0, 0, 0}, to, duration, RotateMode::Shortest);
}

Tween TweenScale(GameObject& o, Vec3 to, float duration) {
  GameObject* g = &o;
  return MakeValueTween<Vec3>(
      TweenTarget::Of(o), [g] { return g->localScale(); }, [g](const Vec3& v) { g->SetLocalScale(v); }, to,
      duration);
}
// The end is absolute, not a factor: 1.2 takes a scale of (1, 2, 1) to (1.2, 1.2, 1.2), losing its
// proportions.
Tween TweenScale(GameObject& o, float to, float duration) { return TweenScale(o, Vec3{to, to, to}, duration); }

// ---- punch ----

Tween PunchPosition(GameObject& o, Vec3 punch, float duration, int vibrato, float elasticity) {
  // Works in local space, so an object whose parent moves during the punch still travels with the
  // parent, and `punch` is measured along the parent's axes.
  GameObject* g = &o;
  return MakePunchTween(
      TweenTarget::Of(o), [g] { return g->localPosition(); }, [g](const Vec3& v) { g->SetLocalPosition(v); }, punch,
      duration, vibrato, elasticity);
}

Tween PunchScale(GameObject& o, Vec3 punch, float duration, int vibrato, float elasticity) {
  GameObject* g = &o;
  return MakePunchTween(
      TweenTarget::Of(o), [g] { return g->localScale(); }, [g](const Vec3& v) { g->SetLocalScale(v); }, punch,
      duration, vibrato, elasticity);
}

Tween PunchRotation(GameObject& o, Vec3 punchDegrees, float duration, int vibrato, float elasticity) {
  GameObject* g = &o;
  // Takes the rotation maker because the property is a Quat while the punch is given in degrees
  // per axis.
  return detail::MakeRotationPunch(
      TweenTarget::Of(o), [g] { return g->localRotation(); }, [g](const Quat& q) { g->SetLocalRotation(q); },
      punchDegrees, duration, vibrato, elasticity);
}

Tween PunchVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                int vibrato, float elasticity) {
  std::function<void(const Vec3&)> set;
  // Adapts a setter taking its value by copy to the reference form the factory expects. An empty
  // setter must stay empty: wrapped in the lambda it would look valid, pass the factory's check
  // and fail only when the tween first writes.
  if (setter) set = [s = std::move(setter)](const Vec3& v) { s(v); };
  // With an empty target the liveness check always passes, so until SetTarget is called no
  // object's destruction ends this punch.
  return MakePunchTween(TweenTarget{}, std::move(getter), std::move(set), punch, duration, vibrato, elasticity);
}

// ---- getter and setter ----

namespace {
// Shared by the typed functions below. As in PunchVec3, an empty setter is left unwrapped so that
// the factory throws at once, and the tween starts without a target.
template <class T>
Tween Generic(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
  std::function<void(const T&)> set;
  if (setter) set = [s = std::move(setter)](const T& v) { s(v); };
  return MakeValueTween<T>(TweenTarget{}, std::move(getter), std::move(set), to, duration);
}
}  // namespace

Tween TweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  return Generic<float>(std::move(getter), std::move(setter), to, duration);
}
Tween TweenVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
  return Generic<Vec2>(std::move(getter), std::move(setter), to, duration);
}
Tween TweenVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
  return Generic<Vec3>(std::move(getter), std::move(setter), to, duration);
}
Tween TweenColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
  return Generic<Color>(std::move(getter), std::move(setter), to, duration);
}

Tween TweenValue(float from, float to, float duration, std::function<void(float)> onValue) {
  // The getter and the setter are separate closures that need one common variable. Shared
  // ownership keeps it alive for as long as either of them exists, well after this function
  // returns.
  auto value = std::make_shared<float>(from);
  // The getter supplies `from` as the start value. From 2 to 3 therefore runs between those
  // numbers, while the same tween made relative ends at 5.
  return MakeValueTween<float>(
      TweenTarget{}, [value] { return *value; },
      [value, onValue = std::move(onValue)](const float& v) {
        *value = v;
        // The check is made here because the factory sees a valid setter either way; without a
        // callback the tween still runs its full duration and fires its other callbacks.
        if (onValue) onValue(v);
      },
      to, duration);
}

// ---- target operations ----

int KillTweens(const Object& target, bool complete) { return detail::Tweens().KillTweens(target, complete); }
int KillTweens(const Material& material, bool complete) { return detail::Tweens().KillTweens(material, complete); }
int KillTweensWithId(std::string_view id, bool complete) { return detail::Tweens().KillTweensWithId(id, complete); }
int KillAllTweens(bool complete) { return detail::Tweens().KillAll(complete); }
int PauseTweens(const Object& target) { return detail::Tweens().PauseTweens(target); }
int PlayTweens(const Object& target) { return detail::Tweens().PlayTweens(target); }
int CompleteTweens(const Object& target) { return detail::Tweens().CompleteTweens(target); }
bool IsTweening(const Object& target) { return detail::Tweens().IsTweening(target); }

}  // namespace eng
