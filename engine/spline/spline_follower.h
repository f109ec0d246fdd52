#pragma once
// Moves its object along a spline at a speed in units per second of arc length.
//
// The follower's place is a percent of the spline's arc length (see spline_path.h), so
// SetDistance(5) or SetPercent(5 / Length()) both mean "5 units in". Each Update, when `follow`
// is on, it travels speed * deltaTime in its direction, then places its object: the position
// (plus the sideways / upward motion offset) and, optionally, a rotation looking the way it
// travels (world up kept up). At an end, `wrap` decides: Stop holds it there, Loop jumps to the
// other end, PingPong turns it round (flipping `direction`). `onEndReached` runs once each time
// it arrives at the end it travels towards (at most once a frame).
#include <functional>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/spline/spline.h"

namespace eng {

class SplineFollower : public Component {
 public:
  enum class Wrap { Stop, Loop, PingPong };
  enum class Direction { Forward, Backward };

  SplineFollower() = default;
  explicit SplineFollower(Spline* spline) : spline_(spline) {}

  float speed = 1;                       // units of arc per second; negative runs the other way
  bool follow = true;                    // travel in Update
  Wrap wrap = Wrap::Stop;
  Direction direction = Direction::Forward;
  Vec2 offset{0, 0};                     // x to the path's right, y up, in units
  bool applyPosition = true;
  bool applyRotation = true;             // look along the direction of travel
  std::function<void()> onEndReached;

  Spline* spline() const { return spline_.get(); }
  // Attaches to a spline (null detaches), keeps the percent and places the object.
  void SetSpline(Spline* spline);

  float percent() const { return percent_; }
  // Moves there at once (clamped to [0, 1]) and places the object.
  void SetPercent(float percent);
  float distance() const;                // along the arc from the start; 0 without a spline
  // Like SetPercent, in units of arc (clamped, or wrapped on a closed spline). Needs a spline
  // (MissingObjectError without one).
  void SetDistance(float distance);
  // Travels `units` of arc in the current direction, applying the wrap rule, then places the
  // object. Update calls it with speed * deltaTime.
  void Move(float units);
  // The point of the spline the follower stands on (its last placement).
  const SplineSample& result() const { return result_; }
  // Places the object at the current percent (no-op without a spline).
  void Apply();

  void Update() override;

 private:
  Ref<Spline> spline_;
  float percent_ = 0;
  SplineSample result_;
};

}  // namespace eng
