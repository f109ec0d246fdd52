#include "engine/spline/spline_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace eng;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::vector<Vec3> Circle(int n, float r) {
  std::vector<Vec3> pts;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({r * std::cos(a), 0, r * std::sin(a)});
  }
  return pts;
}

void ExpectNear(Vec3 a, Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(SplinePath, AStraightPathOfUnevenPointsHasItsLengthAndIsWalkedByArcLength) {
  // The second list is spaced so unevenly that a uniform Catmull-Rom would double back.
  const std::vector<std::vector<Vec3>> lists{{{0, 0, 0}, {1, 0, 0}, {7, 0, 0}, {10, 0, 0}},
                                             {{0, 0, 0}, {0.1f, 0, 0}, {10, 0, 0}}};
  for (const auto& pts : lists) {
    const SplinePath p(pts, false);
    EXPECT_NEAR(p.Length(), 10, 1e-4);
    // Percent is a share of the arc, however the points are spaced.
    for (float d : {0.0f, 0.05f, 0.5f, 2.5f, 5.0f, 8.0f, 10.0f}) {
      const SplineSample s = p.EvaluateAtDistance(d);
      ExpectNear(s.position, {d, 0, 0}, 1e-4f);
      ExpectNear(s.direction, {1, 0, 0}, 1e-4f);
      EXPECT_NEAR(s.arcDistance, d, 1e-4);
    }
    EXPECT_NEAR(p.PercentToDistance(0.25f), 2.5f, 1e-5);
    EXPECT_NEAR(p.DistanceToPercent(2.5f), 0.25f, 1e-6);
  }
}

TEST(SplinePath, AClosedCircleOfPointsMeasuresItsCircumference) {
  const float r = 5;
  const SplinePath p(Circle(48, r), true);
  EXPECT_NEAR(p.Length(), 2 * kPi * r, 2 * kPi * r * 1e-3);
  for (float t = 0; t <= 1; t += 0.05f) {
    const SplineSample s = p.Evaluate(t);
    EXPECT_NEAR(glm::length(s.position), r, 5e-3) << t;
    EXPECT_NEAR(glm::dot(s.direction, s.position), 0, 5e-3) << t;  // the tangent is square to the radius
  }
  // Arc-length percent: a quarter of the way round is a quarter turn.
  ExpectNear(p.Evaluate(0.25f).position, {0, 0, r}, 1e-2f);
  // Closed paths wrap percent and distance; 1 is the end of the lap, back at the start.
  ExpectNear(p.Evaluate(1.25f).position, p.Evaluate(0.25f).position, 1e-4f);
  ExpectNear(p.Evaluate(-0.25f).position, p.Evaluate(0.75f).position, 1e-4f);
  ExpectNear(p.Evaluate(1).position, {r, 0, 0}, 1e-4f);
  EXPECT_NEAR(p.DistanceToPercent(p.Length() * 1.5f), 0.5f, 1e-5);
}

TEST(SplinePath, APolylineOfDensePointsIsAtLeastItsPolylineLengthAndCloseToIt) {
  // An L: ten unit steps along x, then ten along z. The curve goes through every point, so it is
  // never shorter than the polyline, and the rounded corner adds little.
  std::vector<Vec3> pts;
  for (int i = 0; i <= 10; ++i) pts.push_back({static_cast<float>(i), 0, 0});
  for (int i = 1; i <= 10; ++i) pts.push_back({10, 0, static_cast<float>(i)});
  const SplinePath p(pts, false);
  EXPECT_GE(p.Length(), 20 - 1e-3);
  EXPECT_LT(p.Length(), 20.1);
  // Every control point is on the curve.
  for (const Vec3& c : pts) EXPECT_LT(p.Project(c).distance, 1e-3) << c.x << "," << c.z;
  ExpectNear(p.Evaluate(0).position, pts.front(), 1e-6f);
  ExpectNear(p.Evaluate(1).position, pts.back(), 1e-5f);
}

TEST(SplinePath, OpenPathsClampPercentAndDistance) {
  const SplinePath p({{0, 0, 0}, {0, 0, 4}}, false);
  ExpectNear(p.Evaluate(1.5f).position, {0, 0, 4}, 1e-5f);
  ExpectNear(p.Evaluate(-1).position, {0, 0, 0}, 1e-5f);
  EXPECT_EQ(p.Evaluate(std::nanf("")).percent, 0);
  EXPECT_EQ(p.DistanceToPercent(9), 1);
  EXPECT_EQ(p.PercentToDistance(-2), 0);
}

TEST(SplinePath, DegeneratePointListsGiveSafeAnswers) {
  const SplinePath empty({}, false);
  EXPECT_EQ(empty.Length(), 0);
  ExpectNear(empty.Evaluate(0.5f).position, {0, 0, 0}, 0);
  EXPECT_NEAR(empty.Project({3, 4, 0}).distance, 5, 1e-6);

  // Repeats collapse: one distinct point is a path of no length standing at that point.
  const SplinePath one({{1, 2, 3}, {1, 2, 3}}, true);
  EXPECT_EQ(one.points().size(), 1u);
  EXPECT_EQ(one.Length(), 0);
  ExpectNear(one.Evaluate(0.7f).position, {1, 2, 3}, 0);
  ExpectNear(one.Evaluate(0.7f).direction, {0, 0, 1}, 0);

  // A repeated point in the middle makes no zero-length segment and no NaN.
  const SplinePath rep({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}}, false);
  EXPECT_EQ(rep.segmentCount(), 2);
  EXPECT_NEAR(rep.Length(), 4, 1e-4);
  for (float t = 0; t <= 1; t += 0.1f) EXPECT_FALSE(std::isnan(rep.Evaluate(t).position.x));
}

TEST(SplinePath, ProjectionFindsTheNearestPointAndItsPercent) {
  const SplinePath line({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false);
  const SplineProjection beside = line.Project({3, 2, 0});
  ExpectNear(beside.position, {3, 0, 0}, 1e-3f);
  EXPECT_NEAR(beside.percent, 0.3f, 1e-4);
  EXPECT_NEAR(beside.arcDistance, 3, 1e-3);
  EXPECT_NEAR(beside.distance, 2, 1e-3);
  // Past the end: the end point.
  const SplineProjection past = line.Project({13, 0, 4});
  EXPECT_NEAR(past.percent, 1, 1e-6);
  EXPECT_NEAR(past.distance, 5, 1e-3);

  const SplinePath circle(Circle(32, 5), true);
  const SplineProjection out = circle.Project({0, 0, -8});
  ExpectNear(out.position, {0, 0, -5}, 1e-2f);
  EXPECT_NEAR(out.percent, 0.75f, 1e-3);
  EXPECT_NEAR(out.distance, 3, 1e-2);
}

TEST(SplinePath, GroundPlaneProjectionIgnoresHeight) {
  const SplinePath high({{0, 10, 0}, {0, 10, 10}}, false);
  const SplineProjection flat = high.Project({1, 0, 4}, SplineMeasure::GroundPlane);
  EXPECT_NEAR(flat.distance, 1, 1e-4);
  ExpectNear(flat.position, {0, 10, 4}, 1e-3f);  // the answer is still the point in space
  EXPECT_NEAR(high.Project({1, 0, 4}).distance, std::sqrt(101.0f), 1e-3);
}
