/*
 * Checks finding the nearest point on a path, first by a component that measures from its own
 * object every frame, then by free functions that choose among several splines. The paths are
 * straight lines in world space, so the expected shares and distances can be worked out by hand.
 * The search is tried on a list of pointers, a list of handles and a whole scene.
 */
#include "engine/spline/spline_projector.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/spline/nearest_spline.h"

using namespace eng;

namespace {

// World space makes the two points count as given, whatever the placement of the object that holds
// the spline.
Spline& Line(Engine& e, const char* name, Vec3 a, Vec3 b) {
  return e.scene().CreateObject(name).AddComponent<Spline>(std::vector<Vec3>{a, b}, false, SplineSpace::World);
}

}  // namespace

TEST(SplineProjector, TracksTheNearestPointOfItsObjectEachFrame) {
  Engine engine;
  Spline& path = Line(engine, "path", {0, 0, 0}, {0, 0, 20});
  GameObject& o = engine.scene().CreateObject("probe");
  o.SetPosition({3, 0, 5});
  SplineProjector& p = o.AddComponent<SplineProjector>();
  EXPECT_FALSE(p.hasResult());
  // Setting the spline measures at once, with no frame run: z = 5 of 20 is a share of 0.25, and x
  // = 3 is the distance.
  p.SetSpline(&path);
  ASSERT_TRUE(p.hasResult());
  EXPECT_NEAR(p.percent(), 0.25f, 1e-4);
  EXPECT_NEAR(p.result().distance, 3, 1e-4);
  EXPECT_NEAR(p.result().position.z, 5, 1e-3);

  o.SetPosition({-1, 0, 15});
  // Moving the object changes the result when the next frame runs.
  engine.Frame();
  EXPECT_NEAR(p.percent(), 0.75f, 1e-4);
  EXPECT_NEAR(p.result().distance, 1, 1e-4);

  p.SetEnabled(false);
  o.SetPosition({0, 0, 0});
  engine.Frame();
  EXPECT_NEAR(p.percent(), 0.75f, 1e-4);  // disabled: no longer measures

  // Any point, on request.
  EXPECT_NEAR(p.Project({0, 7, 10}).percent, 0.5f, 1e-4);
  p.SetSpline(nullptr);
  EXPECT_THROW(p.Project({0, 0, 0}), MissingObjectError);
}

TEST(NearestSpline, PicksTheNearestSkipsEmptyOnesAndKeepsTheEarlierOnATie) {
  Engine engine;
  Spline& far = Line(engine, "far", {10, 0, 0}, {10, 0, 10});
  Spline& near = Line(engine, "near", {2, 0, 0}, {2, 0, 10});
  Spline& twin = Line(engine, "twin", {-2, 0, 0}, {-2, 0, 10});
  Spline& empty = engine.scene().CreateObject("empty").AddComponent<Spline>();

  std::vector<Spline*> list{nullptr, &empty, &far, &near, &twin};
  // The null and the empty spline are passed over but keep their places, so the index is 3. From x
  // = 0.5 the line at 2 is 1.5 away and the one at -2 is 2.5 away.
  NearestSpline n = FindNearestSpline(list, {0.5f, 0, 3});
  EXPECT_EQ(n.spline, &near);
  EXPECT_EQ(n.index, 3);
  EXPECT_NEAR(n.projection.percent, 0.3f, 1e-4);
  EXPECT_NEAR(n.projection.distance, 1.5f, 1e-4);

  n = FindNearestSpline(list, {0, 0, 3});  // equally near to both
  EXPECT_EQ(n.spline, &near);

  // Destroyed ones drop out of a list of handles.
  std::vector<Ref<Spline>> refs{Ref<Spline>(near), Ref<Spline>(far)};
  engine.scene().Destroy(near.gameObject());
  engine.Frame();
  // The destroyed spline's handle stays in the list, so the index still counts it and the answer
  // is 1.
  n = FindNearestSpline(refs, {0, 0, 3});
  EXPECT_EQ(n.spline, refs[1].get());
  EXPECT_EQ(n.index, 1);

  // The whole scene; nothing to choose from gives no spline.
  EXPECT_EQ(FindNearestSpline(engine.scene(), {-1, 0, 3}).spline, &twin);
  EXPECT_EQ(FindNearestSpline(std::vector<Spline*>{&empty}, {0, 0, 0}).spline, nullptr);
}

TEST(NearestSpline, GroundPlaneMeasureIgnoresHeight) {
  Engine engine;
  Spline& low = Line(engine, "low", {3, 0, 0}, {3, 0, 10});
  Spline& above = Line(engine, "above", {0, 50, 0}, {0, 50, 10});
  std::vector<Spline*> list{&low, &above};
  // In space the low line is 2 away and the other about 50. On the ground plane the heights drop
  // out, leaving 2 against 1, so the choice flips.
  EXPECT_EQ(FindNearestSpline(list, {1, 0, 5}).spline, &low);
  EXPECT_EQ(FindNearestSpline(list, {1, 0, 5}, SplineMeasure::GroundPlane).spline, &above);
}
