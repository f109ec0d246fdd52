/*
 * Builds the curve once in the constructor, then answers queries from the tables made there: cubic
 * segments, sampled positions and running chord lengths. Evaluation goes from percent to distance,
 * from distance through the table to a curve parameter u, and from u through the cubics to
 * position and direction. Projection runs the other way, from a world point to u to a distance.
 * Zero or one kept point leaves no segments, a case the queries handle apart from the table
 * lookups.
 */
#include "engine/spline/spline_path.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Points no farther apart than this count as one. It is also the floor for the knot intervals,
// which are divisors.
constexpr float kSamePoint = 1e-6f;

Vec3 Mask(Vec3 v, SplineMeasure m) { return m == SplineMeasure::GroundPlane ? Vec3{v.x, 0, v.z} : v; }

}  // namespace

// The sample count is kept at 1 or more because it divides throughout; the upper bound limits the
// size of the table.
SplinePath::SplinePath(const std::vector<Vec3>& points, bool closed, int samplesPerSegment)
    : closed_(closed), samples_(std::clamp(samplesPerSegment, 1, 4096)) {
  for (const Vec3& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;  // would poison every length
    if (points_.empty() || glm::distance(points_.back(), p) > kSamePoint) points_.push_back(p);
  }
  // The closing segment already returns to the first point, so A, B, C, A becomes A, B, C with
  // three segments. At least one point stays.
  if (closed_)
    while (points_.size() > 1 && glm::distance(points_.back(), points_.front()) <= kSamePoint)
      points_.pop_back();

  const int n = static_cast<int>(points_.size());
  if (n == 0) return;
  // A single point stops after this entry: length 0, no segments and no sample positions.
  dist_.push_back(0);
  if (n == 1) return;

  auto at = [&](int i) -> Vec3 {
    // The double modulo maps negative indices too: with n = 4, i = -1 gives 3.
    if (closed_) return points_[static_cast<std::size_t>(((i % n) + n) % n)];
    if (i < 0) return 2.0f * points_[0] - points_[1];  // mirrored phantom ends
    if (i >= n) return 2.0f * points_[static_cast<std::size_t>(n - 1)] - points_[static_cast<std::size_t>(n - 2)];
    return points_[static_cast<std::size_t>(i)];
  };
  const int count = closed_ ? n : n - 1;
  for (int i = 0; i < count; ++i) {
    const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Knot intervals |pj - pi|^0.5; the segment's Hermite tangents in its own [0, 1] parameter.
    const float t01 = std::max(std::sqrt(glm::distance(p0, p1)), kSamePoint);
    const float t12 = std::max(std::sqrt(glm::distance(p1, p2)), kSamePoint);
    const float t23 = std::max(std::sqrt(glm::distance(p2, p3)), kSamePoint);
    // With equal knot intervals this reduces to (p2 - p0) / 2, the uniform Catmull-Rom tangent;
    // unequal ones weight the two sides by their spacing.
    const Vec3 m1 = p2 - p1 + t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12));
    const Vec3 m2 = p2 - p1 + t12 * ((p3 - p2) / t23 - (p3 - p1) / (t12 + t23));
    // Hermite form turned into powers of s: s = 0 gives p1 and s = 1 gives p2, so neighbouring
    // segments meet at the control points.
    segments_.push_back({2.0f * p1 - 2.0f * p2 + m1 + m2, -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2, m1, p1});
  }

  // Arc-length table, summed in double so long paths keep their precision.
  const int total = count * samples_;
  dist_.reserve(static_cast<std::size_t>(total) + 1);
  samplePos_.reserve(static_cast<std::size_t>(total) + 1);
  // Pairs with the 0 already in dist_, so index k means the same sample in both tables. Three
  // segments of 32 samples make 96 pieces and 97 entries.
  samplePos_.push_back(PositionAt(0));
  double sum = 0;
  for (int k = 1; k <= total; ++k) {
    const Vec3 p = PositionAt(static_cast<float>(k) / static_cast<float>(samples_));
    sum += glm::distance(samplePos_.back(), p);
    dist_.push_back(static_cast<float>(sum));
    samplePos_.push_back(p);
  }
}

Vec3 SplinePath::PositionAt(float u) const {
  if (segments_.empty()) return points_.empty() ? Vec3{0, 0, 0} : points_[0];
  const int last = segmentCount() - 1;
  u = std::clamp(u, 0.0f, static_cast<float>(segmentCount()));
  // The very end belongs to the last segment: with 3 segments, u = 3 gives i = 2 and s = 1.
  const int i = std::min(static_cast<int>(u), last);
  const float s = u - static_cast<float>(i);
  const Segment& g = segments_[static_cast<std::size_t>(i)];
  return ((g.a * s + g.b) * s + g.c) * s + g.d;
}

Vec3 SplinePath::DerivativeAt(float u) const {
  if (segments_.empty()) return {0, 0, 0};
  const int last = segmentCount() - 1;
  u = std::clamp(u, 0.0f, static_cast<float>(segmentCount()));
  const int i = std::min(static_cast<int>(u), last);
  const float s = u - static_cast<float>(i);
  const Segment& g = segments_[static_cast<std::size_t>(i)];
  return (3.0f * g.a * s + 2.0f * g.b) * s + g.c;
}

Vec3 SplinePath::DirectionAt(float u) const {
  if (segments_.empty()) return {0, 0, 1};
  Vec3 d = DerivativeAt(u);
  if (glm::length(d) < 1e-6f) {
    // A momentary stop of the parameter: take the chord around it instead.
    const float h = 0.5f / static_cast<float>(samples_);
    // PositionAt clamps u, so at either end of the path this becomes a one-sided chord.
    d = PositionAt(u + h) - PositionAt(u - h);
  }
  const float len = glm::length(d);
  return len < 1e-9f ? Vec3{0, 0, 1} : d / len;
}

float SplinePath::ParameterAtDistance(float distance) const {
  if (segments_.empty() || distance <= 0) return 0;
  if (distance >= dist_.back()) return static_cast<float>(segmentCount());
  // The early returns leave 0 < distance < dist_.back(), so an entry is found past the first one
  // and k + 1 is valid. Repeated lengths are skipped, which puts distance in [dist_[k], dist_[k +
  // 1]).
  const auto it = std::upper_bound(dist_.begin(), dist_.end(), distance);
  const std::size_t k = static_cast<std::size_t>(it - dist_.begin()) - 1;
  const float span = dist_[k + 1] - dist_[k];
  const float step = 1.0f / static_cast<float>(samples_);
  const float lo = static_cast<float>(k) * step, hi = static_cast<float>(k + 1) * step;
  // Linear first guess: between entries 4 and 6, distance 5 starts halfway through the piece.
  float u = lo + (span > 0 ? (distance - dist_[k]) / span : 0) * step;
  // The parameter's speed varies inside a piece; a few Newton steps put the point where the
  // chord from the piece's start (as the table measures) has the wanted length.
  for (int i = 0; i < 3; ++i) {
    const float speed = glm::length(DerivativeAt(u));
    if (speed < 1e-6f) break;
    const float along = dist_[k] + glm::distance(samplePos_[k], PositionAt(u));
    // Staying within [lo, hi] keeps the step inside the piece whose start the chord is measured
    // from.
    u = std::clamp(u - (along - distance) / speed, lo, hi);
  }
  return u;
}

float SplinePath::DistanceAtParameter(float u) const {
  if (segments_.empty()) return 0;
  const float x = std::clamp(u * static_cast<float>(samples_), 0.0f, static_cast<float>(dist_.size() - 1));
  // At the end of the path x equals the last index; stepping back one piece keeps k + 1 in range.
  const std::size_t k = std::min(static_cast<std::size_t>(x), dist_.size() - 2);
  // The chord from the piece's start, as the table measures (the inverse of ParameterAtDistance).
  const float along = dist_[k] + glm::distance(samplePos_[k], PositionAt(u));
  // Inside a piece the chord can exceed the one to the piece's end, so it is capped there, which
  // also keeps the result within Length().
  return std::min(along, dist_[k + 1]);
}

float SplinePath::WrapOrClampPercent(float percent) const {
  if (std::isnan(percent)) return 0;
  if (!closed_) return Clamp01(percent);
  // Returned before the wrap, which would turn 1 into 0 and make the end of the lap unreachable.
  if (percent >= 0 && percent <= 1) return percent;
  if (!std::isfinite(percent)) return 0;
  // 1.25 becomes 0.25 and -0.25 becomes 0.75.
  return percent - std::floor(percent);
}

float SplinePath::PercentToDistance(float percent) const { return WrapOrClampPercent(percent) * Length(); }

float SplinePath::DistanceToPercent(float distance) const {
  const float len = Length();
  if (len <= 0) return 0;
  return WrapOrClampPercent(distance / len);
}

SplineSample SplinePath::SampleAt(float distance) const {
  SplineSample s;
  const float u = ParameterAtDistance(distance);
  s.position = PositionAt(u);
  s.direction = DirectionAt(u);
  s.arcDistance = distance;
  s.percent = Length() > 0 ? distance / Length() : 0;
  return s;
}

SplineSample SplinePath::Evaluate(float percent) const {
  const float p = WrapOrClampPercent(percent);
  SplineSample s = SampleAt(p * Length());
  s.percent = p;  // exactly what was asked for, not a rounded round trip
  return s;
}

SplineSample SplinePath::EvaluateAtDistance(float distance) const { return Evaluate(DistanceToPercent(distance)); }

// Scans the sampled chords for the nearest one, then searches the real curve around it. The
// measure affects only the comparison and r.distance; the returned position keeps its height.
SplineProjection SplinePath::Project(Vec3 point, SplineMeasure measure) const {
  SplineProjection r;
  if (segments_.empty()) {
    r.position = points_.empty() ? Vec3{0, 0, 0} : points_[0];
    r.distance = glm::length(Mask(point - r.position, measure));
    return r;
  }
  const Vec3 q = Mask(point, measure);
  const float step = 1.0f / static_cast<float>(samples_);
  const std::size_t pieces = dist_.size() - 1;

  // Nearest piece of the sampled polyline; a tie keeps the earlier piece.
  float bestD2 = INFINITY, bestU = 0;
  for (std::size_t k = 0; k < pieces; ++k) {
    const Vec3 ma = Mask(samplePos_[k], measure), ab = Mask(samplePos_[k + 1], measure) - ma;
    const float len2 = glm::dot(ab, ab);
    // A piece can have no measured length, such as a vertical one under GroundPlane; its start
    // then stands for it.
    const float t = len2 > 0 ? std::clamp(glm::dot(q - ma, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec3 diff = ma + t * ab - q;
    const float d2 = glm::dot(diff, diff);
    if (d2 < bestD2) {
      bestD2 = d2;
      bestU = (static_cast<float>(k) + t) * step;
    }
  }

  // Refine on the curve itself around that piece (golden-section search).
  auto f = [&](float u) {
    const Vec3 d = Mask(PositionAt(u), measure) - q;
    return glm::dot(d, d);
  };
  // One sample step each way, cut off at the ends of the path, leaves room for the curve's nearest
  // point to differ from the chord's.
  float lo = std::max(0.0f, bestU - step), hi = std::min(static_cast<float>(segmentCount()), bestU + step);
  constexpr float kRatio = 0.618034f;
  float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  // Each pass keeps about 0.618 of the bracket and reuses one of the two evaluations. The pass
  // limit matters for large u, where float spacing can be coarser than 1e-7.
  for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
    if (f1 <= f2) {
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - kRatio * (hi - lo), f1 = f(x1);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + kRatio * (hi - lo), f2 = f(x2);
    }
  }
  float u = 0.5f * (lo + hi);
  // The search can settle on a worse local minimum or lose to rounding, so the scan's pick stays
  // if it is nearer.
  if (f(bestU) < f(u)) u = bestU;

  r.position = PositionAt(u);
  r.direction = DirectionAt(u);
  r.arcDistance = DistanceAtParameter(u);
  r.percent = Length() > 0 ? std::min(r.arcDistance / Length(), 1.0f) : 0;
  r.distance = std::sqrt(f(u));
  return r;
}

}  // namespace eng
