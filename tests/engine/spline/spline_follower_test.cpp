/*
 * Checks how a follower carries its object along a spline, both by running engine frames and by
 * direct calls that set or move the distance. Most tests share a fixture with a straight path 10
 * units long on the x axis, so a distance of d should put the rider at x = d. A counter fed by the
 * end callback shows how often reaching an end is reported under the different wrap modes. The
 * last two tests build their own scenes, one with a closed curve and one with a level that is
 * copied.
 */
#include "engine/spline/spline_follower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/log/log.h"

using namespace eng;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A 10-unit straight path along +x and a follower on it.
struct SplineFollowerOnALine : ::testing::Test {
  // Members are built from top to bottom, so the engine has to come first, then the path, and then
  // the follower that is given the path's address. Reordering them would use objects before they
  // exist.
  Engine engine;
  Spline& path = engine.scene().CreateObject("path").AddComponent<Spline>(
      std::vector<Vec3>{{0, 0, 0}, {4, 0, 0}, {10, 0, 0}});
  GameObject& rider = engine.scene().CreateObject("rider");
  SplineFollower& f = rider.AddComponent<SplineFollower>(&path);
  int ends = 0;

  void SetUp() override { f.onEndReached = [this] { ++ends; }; }
};

}  // namespace

TEST_F(SplineFollowerOnALine, MovesSpeedTimesTimeAlongTheArcAndFacesItsWay) {
  f.speed = 2;
  // 2 units a second for 1.5 seconds is 3 units of arc.
  engine.RunFor(1.5f);
  EXPECT_NEAR(f.distance(), 3, 1e-3);
  EXPECT_NEAR(rider.position().x, 3, 2e-3);
  EXPECT_NEAR(glm::dot(rider.forward(), Vec3{1, 0, 0}), 1, 1e-4);
  EXPECT_NEAR(glm::dot(rider.up(), Vec3{0, 1, 0}), 1, 1e-4);
  EXPECT_EQ(ends, 0);

  // The speed is still 2 here, so an unchanged distance shows that the switch alone holds the
  // follower.
  f.follow = false;
  engine.Frames(10);
  EXPECT_NEAR(f.distance(), 3, 1e-3);
}

TEST_F(SplineFollowerOnALine, StartsAtADistanceAndPlacesTheObjectAtOnce) {
  f.SetDistance(5);
  EXPECT_NEAR(f.percent(), 0.5f, 1e-5);
  EXPECT_NEAR(rider.position().x, 5, 2e-3);
  f.SetPercent(5 / path.Length());  // the same, as a share of the path
  EXPECT_NEAR(rider.position().x, 5, 2e-3);
  // A share above 1 is clamped on this open path, so 3 ends up as exactly 1.
  f.SetPercent(3);
  EXPECT_EQ(f.percent(), 1);
}

TEST_F(SplineFollowerOnALine, StopHoldsAtTheEndAndReportsItOnce) {
  f.speed = 4;
  f.SetDistance(8);
  // From 8, one second at speed 4 would lead to 12; the follower is held at 10 and the overrun is
  // dropped.
  engine.RunFor(1);
  EXPECT_EQ(f.percent(), 1);
  EXPECT_NEAR(rider.position().x, 10, 1e-4);
  EXPECT_EQ(ends, 1);
  // Time spent resting at the end must not report it again.
  engine.RunFor(1);
  EXPECT_EQ(ends, 1);
  // Backward from the end reaches the start and reports that too.
  f.direction = SplineFollower::Direction::Backward;
  // Three seconds at speed 4 ask for 12 units backward, more than the 10 there are, so the start
  // is surely reached.
  engine.RunFor(3);
  EXPECT_EQ(f.percent(), 0);
  EXPECT_EQ(ends, 2);
  EXPECT_NEAR(glm::dot(rider.forward(), Vec3{-1, 0, 0}), 1, 1e-4);  // faces the way it travels
}

TEST_F(SplineFollowerOnALine, LoopWrapsToTheStartKeepingTheExtraDistance) {
  f.wrap = SplineFollower::Wrap::Loop;
  f.SetDistance(9);
  // 9 + 3 = 12, and taking off one lap of 10 leaves 2.
  f.Move(3);
  EXPECT_NEAR(f.distance(), 2, 1e-4);
  EXPECT_EQ(ends, 1);
  f.direction = SplineFollower::Direction::Backward;
  // 2 - 2.5 = -0.5, which wraps to 9.5; passing the start backward counts as an end too.
  f.Move(2.5f);
  EXPECT_NEAR(f.distance(), 9.5f, 1e-4);
  EXPECT_EQ(ends, 2);
  // Still backward: 9.5 - 45 = -35.5, and adding four laps of 10 gives 4.5.
  f.Move(45);  // several laps in one step count once
  EXPECT_NEAR(f.distance(), 4.5f, 1e-3);
  EXPECT_EQ(ends, 3);
}

TEST_F(SplineFollowerOnALine, PingPongTurnsRoundAtEachEnd) {
  f.wrap = SplineFollower::Wrap::PingPong;
  f.SetDistance(8);
  // 8 + 3 = 11 is 1 past the end, so the follower comes back to 9 and now heads backward.
  f.Move(3);
  EXPECT_NEAR(f.distance(), 9, 1e-4);
  EXPECT_EQ(f.direction, SplineFollower::Direction::Backward);
  EXPECT_EQ(ends, 1);
  f.Move(4);
  EXPECT_NEAR(f.distance(), 5, 1e-4);
  f.Move(6);  // reaches the start and comes back 1
  EXPECT_NEAR(f.distance(), 1, 1e-4);
  EXPECT_EQ(f.direction, SplineFollower::Direction::Forward);
  EXPECT_EQ(ends, 2);
  f.Move(9);  // exactly to the end: turns round there
  EXPECT_EQ(f.percent(), 1);
  EXPECT_EQ(f.direction, SplineFollower::Direction::Backward);
  EXPECT_EQ(ends, 3);
}

TEST_F(SplineFollowerOnALine, OffsetShiftsSidewaysAndUpInThePathFrame) {
  // The offset is set before SetDistance because that call is what places the rider. Its first
  // number goes to the right and its second goes up, so {1, 2} shows as z = -1 and y = 2.
  f.offset = {1, 2};
  f.SetDistance(5);
  // Facing +x, the right hand is -z.
  EXPECT_NEAR(rider.position().x, 5, 2e-3);
  EXPECT_NEAR(rider.position().y, 2, 1e-4);
  EXPECT_NEAR(rider.position().z, -1, 1e-4);
  f.applyRotation = false;
  // The identity rotation faces +z while the path runs along +x, so a Move that still turned the
  // rider would show in the check below.
  rider.SetRotation(kIdentity);
  f.Move(1);
  EXPECT_NEAR(glm::dot(rider.forward(), Vec3{0, 0, 1}), 1, 1e-6);
}

TEST_F(SplineFollowerOnALine, AFailingEndCallbackIsLoggedAndTheFollowerCarriesOn) {
  LogCapture log;
  f.onEndReached = [] { throw Error("boom"); };
  f.SetDistance(9);
  // 9 + 2 overruns the end and so fires the throwing callback. The exception must not leave Move,
  // and the rider must still arrive at the end.
  f.Move(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_EQ(f.percent(), 1);
}

TEST_F(SplineFollowerOnALine, WithoutASplineItStaysPutAndADestroyedSplineStopsIt) {
  // With no spline, passing frames do nothing, but asking for a distance is an error because there
  // is no path to measure it on.
  SplineFollower& idle = engine.scene().CreateObject("idle").AddComponent<SplineFollower>();
  idle.gameObject().SetPosition({1, 2, 3});
  engine.Frames(3);
  EXPECT_EQ(idle.gameObject().position(), (Vec3{1, 2, 3}));
  EXPECT_THROW(idle.SetDistance(1), MissingObjectError);

  f.speed = 1;
  // The rider is already moving when its path is destroyed, so standing still afterwards is a real
  // change.
  engine.Frames(30);
  engine.scene().Destroy(path.gameObject());
  engine.Frame();  // the destroy is carried out at the end of this frame
  // Read after the frame that carries out the destroy, so that movement made during that frame is
  // not counted against the follower.
  const Vec3 before = rider.position();
  engine.Frames(30);
  EXPECT_EQ(f.spline(), nullptr);
  EXPECT_EQ(rider.position(), before);
}

TEST(SplineFollower, FollowsTheArcOfACurvedPath) {
  Engine engine;
  std::vector<Vec3> pts;
  const float r = 4;
  // The points stop one step short of a full turn; the closing flag passed to the spline joins the
  // last one back to the first.
  for (int i = 0; i < 40; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 40;
    pts.push_back({r * std::cos(a), 0, r * std::sin(a)});
  }
  Spline& ring = engine.scene().CreateObject("ring").AddComponent<Spline>(pts, true);
  GameObject& rider = engine.scene().CreateObject("rider");
  SplineFollower& f = rider.AddComponent<SplineFollower>(&ring);
  f.speed = 3;
  f.wrap = SplineFollower::Wrap::Loop;
  engine.RunFor(2);
  // 6 units of arc on a circle of radius 4 is 1.5 radians round.
  const Vec3 p = rider.position();
  EXPECT_NEAR(std::atan2(p.z, p.x), 1.5f, 3e-3);
  EXPECT_NEAR(glm::length(p), r, 5e-3);
}

TEST(SplineFollower, ACopiedLevelRidesItsOwnCopyOfThePath) {
  Engine engine;
  GameObject& level = engine.scene().CreateObject("level");
  Spline& path = level.AddComponent<Spline>(std::vector<Vec3>{{0, 0, 0}, {0, 0, 10}});
  GameObject& rider = engine.scene().CreateObject("rider", &level);
  // A speed of 0 keeps frames from moving the rider, so its place comes from SetDistance alone.
  rider.AddComponent<SplineFollower>(&path).speed = 0;

  GameObject& copy = engine.scene().Instantiate(level, {5, 0, 0}, kIdentity);
  SplineFollower* f = copy.child(0).GetComponent<SplineFollower>();
  ASSERT_NE(f, nullptr);
  // Instantiating must redirect the follower's reference from the original path to the one inside
  // the copy.
  EXPECT_EQ(f->spline(), copy.GetComponent<Spline>());
  // The copy stands at x = 5 and its path runs along +z, so 4 units along it is (5, 0, 4); riding
  // the original path would give x = 0.
  f->SetDistance(4);
  EXPECT_NEAR(copy.child(0).position().x, 5, 1e-4);
  EXPECT_NEAR(copy.child(0).position().z, 4, 1e-3);
}
