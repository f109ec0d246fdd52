/*
 * Turns a travel distance into a new percent of the spline's arc length and poses the object from
 * it. Update feeds Move, which settles the end rule in units of arc and stores percent_; Apply
 * then evaluates the spline there, keeps the sample in result_ and writes position and rotation.
 * The setters end in Apply too, so a new percent or spline shows on the object at once.
 */
#include "engine/spline/spline_follower.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/guard.h"

namespace eng {

namespace {

// Right and up of a path frame looking along `forward`, with world up kept as up where it can be.
void Frame(Vec3 forward, Vec3& right, Vec3& up) {
  Vec3 r = glm::cross(Vec3{0, 1, 0}, forward);
  // The cross product with world up vanishes here. The substitute axis is -z looking up and +z
  // looking down, and both give right = +x, the same right as when looking along +z.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3{0, 0, -glm::sign(forward.y)}, forward);  // straight up or down
  right = glm::normalize(r);
  up = glm::cross(forward, right);
}

Quat LookAlong(Vec3 forward) {
  Vec3 right, up;
  Frame(forward, right, up);
  return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

}  // namespace

void SplineFollower::SetSpline(Spline* spline) {
  spline_ = Ref<Spline>(spline);
  Apply();
}

void SplineFollower::SetPercent(float percent) {
  // NaN becomes the start, so percent_ stays a number in [0, 1].
  percent_ = std::isnan(percent) ? 0 : Clamp01(percent);
  Apply();
}

float SplineFollower::distance() const {
  const Spline* s = spline_.get();
  return s ? percent_ * s->Length() : 0;
}

void SplineFollower::SetDistance(float distance) { SetPercent(spline_->DistanceToPercent(distance)); }

void SplineFollower::Move(float units) {
  Spline* s = spline_.get();
  if (!s) return;
  const float len = s->Length();
  // A zero length would divide by zero below. The object is still placed, so a changed offset or
  // direction takes effect.
  if (len <= 0 || units == 0 || !std::isfinite(units)) {
    Apply();
    return;
  }
  float travel = direction == Direction::Forward ? units : -units;
  const float start = percent_ * len;
  float d = start + travel;
  bool reached = false;
  switch (wrap) {
    case Wrap::Stop:
      if (d >= len) {
        // Only a move that began short of the end counts, so resting there does not report an
        // arrival every frame.
        reached = start < len;
        d = len;
      } else if (d <= 0) {
        reached = start > 0;
        d = 0;
      }
      break;
    case Wrap::Loop:
      // An arrival at an end wraps to the other: forward lands in [0, len), backward in (0, len].
      if (d >= len) {
        reached = true;
        d -= len * std::floor(d / len);
      } else if (d <= 0) {
        reached = true;
        // With len 10, d = -3 gives 7 and d = 0 gives 10, so the next backward step starts from
        // the far end.
        d += len * (std::floor(-d / len) + 1);
        if (d > len) d = len;
      }
      break;
    case Wrap::PingPong: {
      // Whole round trips change nothing; what is left reaches at most two ends.
      const float period = 2 * len;
      if (std::fabs(travel) >= period) {
        travel = std::fmod(travel, period);
        reached = true;
        d = start + travel;
      }
      for (int bounce = 0; bounce < 2 && travel != 0; ++bounce) {
        const bool atEnd = travel > 0 ? d >= len : d <= 0;  // arriving exactly counts
        if (!atEnd) break;
        reached = true;
        direction = direction == Direction::Forward ? Direction::Backward : Direction::Forward;
        // Mirrors the overshoot at the end just hit. With len 10, start 8 and travel 15, d is 23,
        // then -3, then 3, and two flips restore the direction.
        d = travel > 0 ? 2 * len - d : -d;
        travel = -travel;
      }
      break;
    }
  }
  percent_ = Clamp01(d / len);
  Apply();
  // Runs last, when percent_ and the object's pose are already up to date, so the callback sees
  // the new place and may move the follower again.
  if (reached && onEndReached) Guarded(this, "spline end reached", [&] { onEndReached(); });
}

void SplineFollower::Apply() {
  Spline* s = spline_.get();
  if (!s || s->pointCount() == 0) return;
  result_ = s->Evaluate(percent_);
  GameObject& o = gameObject();
  if (applyPosition) {
    Vec3 right, up;
    Frame(result_.direction, right, up);
    o.SetPosition(result_.position + right * offset.x + up * offset.y);
  }
  if (applyRotation)
    o.SetRotation(LookAlong(direction == Direction::Forward ? result_.direction : -result_.direction));
}

void SplineFollower::Update() {
  if (!follow || !spline_) return;
  Move(speed * Engine::Current().clock().deltaTime());
}

}  // namespace eng
