#pragma once
// Tweens: the one header game code includes.
//
//   TweenScale(button, 1.2f, 0.2f).SetEase(Easing::OutBack).OnComplete([] { ... });
//   PunchScale(button, Vec3{0.1f}, 0.15f).SetEase(Easing::OutBounce).SetUnscaledTime();
//   KillTweens(button);                      // where they stand, without completing
//
// Every function below makes a tween on the current engine (Engine::Current()), running from
// the next frame; durations are seconds. The object or component passed is the tween's target:
// KillTweens(target) finds it, and the tween ends cleanly once the target is destroyed (see
// tween.h for callbacks, kills and destroyed targets). Material tweens target the material.
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/render/material.h"
#include "engine/tween/easing.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace eng {

class GameObject;
class Object;
class Image;
class GroupFader;
class TextLabel;
class RectNode;

// ---- transform (target: the object) ----
Tween TweenPosition(GameObject& o, Vec3 to, float duration);             // world position
Tween TweenPositionX(GameObject& o, float to, float duration);           // one world axis, the others untouched
Tween TweenPositionY(GameObject& o, float to, float duration);
Tween TweenPositionZ(GameObject& o, float to, float duration);
Tween TweenLocalPosition(GameObject& o, Vec3 to, float duration);
Tween TweenLocalPositionX(GameObject& o, float to, float duration);
Tween TweenLocalPositionY(GameObject& o, float to, float duration);
Tween TweenLocalPositionZ(GameObject& o, float to, float duration);
// World rotation to Euler angles (degrees). Relative Euler rotations turn by the given angles
// (so (0, 360, 0) relative is one full turn) whatever the mode.
Tween TweenRotation(GameObject& o, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween TweenRotation(GameObject& o, Quat to, float duration);             // shortest path
Tween TweenLocalRotation(GameObject& o, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween TweenLocalRotation(GameObject& o, Quat to, float duration);
Tween TweenScale(GameObject& o, Vec3 to, float duration);                // local scale
Tween TweenScale(GameObject& o, float to, float duration);               // all three axes to one value

// ---- punch: away by `punch`, oscillating back to exactly where it started ----
// vibrato: oscillations over the whole punch (0: one swing out and back); elasticity 0..1: how
// far each swing goes past the start on the other side (0: never). The start is read when the
// punch starts, so a punch made right after killing another oscillates around, and ends at,
// the value the earlier one was stopped at.
Tween PunchPosition(GameObject& o, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);  // local position
Tween PunchScale(GameObject& o, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);     // local scale
Tween PunchRotation(GameObject& o, Vec3 punchDegrees, float duration, int vibrato = 10, float elasticity = 1);  // about its own axes
Tween PunchVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                int vibrato = 10, float elasticity = 1);

// ---- any property, through a getter and a setter (no target: add one with SetTarget, and
//      capture only what outlives the tween, or what that target owns) ----
Tween TweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween TweenVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
Tween TweenVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
Tween TweenColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
// A bare value from `from` to `to`, handed to `onValue` at every step (a timer when empty).
Tween TweenValue(float from, float to, float duration, std::function<void(float)> onValue = {});

// ---- screen-space interface (target: the component) ----
Tween TweenColor(Image& image, Color to, float duration);
Tween TweenFade(Image& image, float alpha, float duration);
Tween TweenFillAmount(Image& image, float to, float duration);
Tween TweenFade(GroupFader& group, float alpha, float duration);
Tween TweenColor(TextLabel& label, Color to, float duration);
Tween TweenFade(TextLabel& label, float alpha, float duration);
Tween TweenAnchoredPosition(RectNode& node, Vec2 to, float duration);
Tween TweenAnchoredPositionX(RectNode& node, float to, float duration);
Tween TweenAnchoredPositionY(RectNode& node, float to, float duration);

// ---- named material properties (target: the material; it must be non-null) ----
Tween TweenFloat(const MaterialPtr& material, std::string property, float to, float duration);
Tween TweenVector(const MaterialPtr& material, std::string property, Vec4 to, float duration);
Tween TweenColor(const MaterialPtr& material, std::string property, Color to, float duration);
Tween TweenColor(const MaterialPtr& material, Color to, float duration);  // the main colour "_Color"

// ---- the tweens of a target (on the current engine; each answers how many) ----
int KillTweens(const Object& target, bool complete = false);  // where they stand; complete=true completes them
int KillTweens(const Material& material, bool complete = false);
int KillTweensWithId(std::string_view id, bool complete = false);
int KillAllTweens(bool complete = false);
int PauseTweens(const Object& target);
int PlayTweens(const Object& target);
int CompleteTweens(const Object& target);
bool IsTweening(const Object& target);

}  // namespace eng
