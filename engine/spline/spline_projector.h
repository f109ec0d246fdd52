#pragma once
// Finds the point of a spline nearest to its object, every frame while enabled.
//
// It measures in LateUpdate, after this frame's movements, and keeps the answer in result();
// Refresh() measures at once. Project() answers for any world point.
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/spline/spline.h"

namespace eng {

class SplineProjector : public Component {
 public:
  SplineProjector() = default;
  explicit SplineProjector(Spline* spline) : spline_(spline) {}

  SplineMeasure measure = SplineMeasure::Space;

  Spline* spline() const { return spline_.get(); }
  // Attaches to a spline (null detaches) and measures at once.
  void SetSpline(Spline* spline);

  // The nearest point of the spline to a world point (MissingObjectError without a spline).
  SplineProjection Project(Vec3 worldPoint) const;
  // The last measurement of the object's position; default values before the first one.
  const SplineProjection& result() const { return result_; }
  float percent() const { return result_.percent; }
  bool hasResult() const { return hasResult_; }
  // Measures the object's position now (no-op without a spline).
  void Refresh();

  void LateUpdate() override { Refresh(); }

 private:
  Ref<Spline> spline_;
  SplineProjection result_;
  bool hasResult_ = false;
};

}  // namespace eng
