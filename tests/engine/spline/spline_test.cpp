/*
 * Checks the spline component's point list and its link to the object that carries it. One spline
 * is moved, scaled, turned and edited in a row with its length read in between, so a stale cached
 * curve would show as a wrong number.
 */
#include "engine/spline/spline.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace eng;

TEST(Spline, LocalPointsFollowTheObjectAndTheCacheSeesEveryChange) {
  Engine engine;
  GameObject& o = engine.scene().CreateObject("path");
  Spline& s = o.AddComponent<Spline>(std::vector<Vec3>{{0, 0, 0}, {0, 0, 4}});
  EXPECT_NEAR(s.Length(), 4, 1e-4);

  o.SetPosition({10, 0, 0});
  EXPECT_NEAR(s.Evaluate(1).position.x, 10, 1e-5);
  // The points span 4 along local z, so doubling that axis makes the length 8.
  o.SetLocalScale({1, 1, 2});
  EXPECT_NEAR(s.Length(), 8, 1e-4);
  o.SetEulerAngles({0, 90, 0});  // +z turns to +x
  EXPECT_NEAR(s.Evaluate(1).position.x, 18, 1e-3);
  EXPECT_NEAR(s.WorldPoint(1).x, 18, 1e-3);

  // Added points are local and get scaled as well: z = 10 measures 20, then z = 6 measures 12.
  s.AddPoint({0, 0, 10});
  EXPECT_NEAR(s.Length(), 20, 1e-3);
  s.SetPoint(2, {0, 0, 6});
  EXPECT_NEAR(s.Length(), 12, 1e-3);
  s.RemovePoint(2);
  EXPECT_NEAR(s.Length(), 8, 1e-3);

  // World points ignore the object's placement.
  s.SetSpace(SplineSpace::World);
  EXPECT_NEAR(s.Length(), 4, 1e-4);
  EXPECT_NEAR(s.Evaluate(1).position.z, 4, 1e-5);
}

TEST(Spline, BadPointsAreRefusedAndLoseNothing) {
  Engine engine;
  Spline& s = engine.scene().CreateObject("path").AddComponent<Spline>(std::vector<Vec3>{{0, 0, 0}, {3, 0, 0}});
  EXPECT_THROW(s.AddPoint({std::nanf(""), 0, 0}), DataError);
  EXPECT_THROW(s.SetPoint(5, {0, 0, 0}), IndexError);
  // One bad point refuses the whole list, so the two old points and their length of 3 remain.
  EXPECT_THROW(s.SetPoints({{0, 0, 0}, {INFINITY, 0, 0}}), DataError);
  EXPECT_EQ(s.pointCount(), 2);
  EXPECT_NEAR(s.Length(), 3, 1e-4);
}

TEST(Spline, ClosingAPathAddsTheWayBack) {
  Engine engine;
  Spline& s = engine.scene().CreateObject("path").AddComponent<Spline>(
      std::vector<Vec3>{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}});
  const float open = s.Length();
  s.SetClosed(true);
  // The straight way back from the last point to the first is 4 units; 3.9 leaves a little slack.
  EXPECT_GT(s.Length(), open + 3.9f);
  EXPECT_NEAR(glm::distance(s.Evaluate(1).position, s.Evaluate(0).position), 0, 1e-4);
}
