#pragma once
// The geometry of a spline: a centripetal Catmull-Rom curve through control points, with an
// arc-length table so that positions can be asked for by distance.
//
// Centripetal (alpha = 0.5) rather than uniform: it never forms cusps or loops inside a segment,
// however unevenly the points are spaced. The curve passes through every control point. An open
// curve runs from the first point to the last (its end segments use mirrored phantom points); a
// closed one also joins the last point back to the first. Consecutive repeated points are
// dropped, so a repeated point never makes a zero-length segment.
//
// "percent" everywhere is the fraction of the arc length (0 = start, 1 = end), so that
// percent = d / Length() is exactly d units along the curve. Lengths come from sampling each
// segment (samplesPerSegment chords); the curve's positions themselves are exact.
#include <vector>

#include "engine/base/math.h"

namespace eng {

// A point of the curve.
struct SplineSample {
  Vec3 position{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit tangent, towards the end; +z for a curve without length
  float percent = 0;        // fraction of the arc length
  float arcDistance = 0;    // distance along the curve from the start
};

// The point of the curve nearest to a query point.
struct SplineProjection {
  Vec3 position{0, 0, 0};
  Vec3 direction{0, 0, 1};
  float percent = 0;
  float arcDistance = 0;
  float distance = 0;  // from the query point to `position` (as measured, see SplineMeasure)
};

// How distances to the curve are measured when projecting.
enum class SplineMeasure {
  Space,        // ordinary 3D distance
  GroundPlane,  // x and z only (height ignored), for placing things on a map
};

class SplinePath {
 public:
  static constexpr int kDefaultSamples = 32;

  SplinePath() = default;
  SplinePath(const std::vector<Vec3>& points, bool closed, int samplesPerSegment = kDefaultSamples);

  bool closed() const { return closed_; }
  bool empty() const { return points_.empty(); }
  // The control points kept (consecutive repeats dropped).
  const std::vector<Vec3>& points() const { return points_; }
  int segmentCount() const { return static_cast<int>(segments_.size()); }

  float Length() const { return dist_.empty() ? 0 : dist_.back(); }
  // Open curves clamp percent to [0, 1]; closed ones wrap it (1 itself is the end of the lap).
  SplineSample Evaluate(float percent) const;
  SplineSample EvaluateAtDistance(float distance) const;  // clamped or wrapped like percent
  float PercentToDistance(float percent) const;
  float DistanceToPercent(float distance) const;
  // The nearest point of the curve to `point`. An empty path answers the origin.
  SplineProjection Project(Vec3 point, SplineMeasure measure = SplineMeasure::Space) const;

 private:
  // One segment as a cubic in s in [0, 1]: p(s) = ((a s + b) s + c) s + d.
  struct Segment {
    Vec3 a, b, c, d;
  };

  float WrapOrClampPercent(float percent) const;
  // Curve parameter u in [0, segmentCount]: segment floor(u), local s = fraction.
  Vec3 PositionAt(float u) const;
  Vec3 DerivativeAt(float u) const;
  Vec3 DirectionAt(float u) const;
  float ParameterAtDistance(float distance) const;  // distance already in [0, Length]
  float DistanceAtParameter(float u) const;
  SplineSample SampleAt(float distance) const;

  std::vector<Vec3> points_;
  std::vector<Segment> segments_;
  bool closed_ = false;
  int samples_ = kDefaultSamples;
  // Arc-length table: sample k sits at parameter k / samples_, dist_[k] along the curve.
  std::vector<float> dist_;
  std::vector<Vec3> samplePos_;
};

}  // namespace eng
