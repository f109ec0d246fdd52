#pragma once
// A spline placed in the scene: control points on an object, and the curve through them
// (centripetal Catmull-Rom, see spline_path.h).
//
// The points are in the object's local space by default, so the path moves, turns and scales
// with its object (a level prefab carries its path along); SplineSpace::World takes them as
// world positions instead. Every query answers in world space. The curve and its arc-length
// table are rebuilt on the first query after the points, the options or (for local points) the
// object's world placement changed.
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/spline/spline_path.h"

namespace eng {

enum class SplineSpace { Local, World };

class Spline : public Component {
 public:
  Spline() = default;
  explicit Spline(std::vector<Vec3> points, bool closed = false, SplineSpace space = SplineSpace::Local);

  // --- control points (in this spline's space); a non-finite coordinate is a DataError ---
  const std::vector<Vec3>& points() const { return points_; }
  int pointCount() const { return static_cast<int>(points_.size()); }
  void SetPoints(std::vector<Vec3> points);
  void AddPoint(Vec3 point);
  void SetPoint(int index, Vec3 point);     // checked (IndexError)
  void RemovePoint(int index);              // checked (IndexError)
  Vec3 WorldPoint(int index) const;         // checked (IndexError)

  bool closed() const { return closed_; }
  void SetClosed(bool closed);
  SplineSpace space() const { return space_; }
  void SetSpace(SplineSpace space);
  int samplesPerSegment() const { return samples_; }
  void SetSamplesPerSegment(int samples);   // accuracy of lengths and projections (1..4096)

  // --- queries, in world space (see SplinePath for percent and the wrap rules) ---
  float Length() const { return path().Length(); }
  SplineSample Evaluate(float percent) const { return path().Evaluate(percent); }
  SplineSample EvaluateAtDistance(float distance) const { return path().EvaluateAtDistance(distance); }
  float PercentToDistance(float percent) const { return path().PercentToDistance(percent); }
  float DistanceToPercent(float distance) const { return path().DistanceToPercent(distance); }
  SplineProjection Project(Vec3 worldPoint, SplineMeasure measure = SplineMeasure::Space) const {
    return path().Project(worldPoint, measure);
  }
  // The world-space curve, rebuilt first if anything it depends on changed.
  const SplinePath& path() const;

 private:
  std::vector<Vec3> points_;
  bool closed_ = false;
  SplineSpace space_ = SplineSpace::Local;
  int samples_ = SplinePath::kDefaultSamples;

  // The cache: valid while dirty_ is false and the object's placement equals placement_.
  mutable SplinePath path_;
  mutable Mat4 placement_{1.0f};
  mutable bool dirty_ = true;
};

}  // namespace eng
