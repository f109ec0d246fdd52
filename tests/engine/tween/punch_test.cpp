/*
 * Checks that a punch swings a value away from where it stood and brings it back there exactly.
 * For scale punches, Trace runs the frames and collects the x offsets from the start, and
 * SwingsPastTheStart counts how often they fall below it. The cases vary vibrato, elasticity,
 * easing and duration. One punch also starts where another was cut off, and the last test covers
 * position, rotation and a free vector.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"

using namespace eng;

namespace {

struct PunchTest : ::testing::Test {
  Engine engine;
  GameObject& go = engine.scene().CreateObject("button");
};

// The x offsets from `start` of every frame until the punch ends (at most `frames`).
std::vector<float> Trace(Engine& engine, GameObject& o, Tween t, float start, int frames) {
  std::vector<float> xs;
  // The punch goes inactive inside Frame, so the frame that ends it is still recorded and the last
  // offset is the final one.
  for (int i = 0; i < frames && t.IsActive(); ++i) {
    engine.Frame();
    xs.push_back(o.localScale().x - start);
  }
  return xs;
}

int SwingsPastTheStart(const std::vector<float>& xs) {
  int n = 0;
  // Counts only the step from at or above zero to below it, so one swing down and back up counts
  // once.
  for (std::size_t i = 1; i < xs.size(); ++i) n += (xs[i - 1] >= 0 && xs[i] < 0) ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(PunchTest, EndsExactlyAtItsStartWhateverTheSettings) {
  struct Case {
    int vibrato;
    float elasticity;
    Easing ease;
    float duration;
  };
  const Vec3 start{1.3f, 0.7f, 1.0f};
  for (Case c : {Case{10, 1, Easing::OutQuad, 0.15f}, Case{0, 1, Easing::Linear, 0.2f},
                 Case{10, 1, Easing::OutBounce, 0.3f}, Case{3, 0.5f, Easing::OutBack, 0.5f},
                 Case{7, 0, Easing::InOutSine, 0.37f}}) {
    go.SetLocalScale(start);
    Tween t = PunchScale(go, Vec3{0.1f, 0.2f, -0.1f}, c.duration, c.vibrato, c.elasticity).SetEase(c.ease);
    // 3 frames are 0.05 s, inside the shortest punch of 0.15 s. The 40 that follow outlast the
    // longest, 0.5 s or 30 frames.
    engine.Frames(3);
    EXPECT_NE(go.localScale(), start);
    engine.Frames(40);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(go.localScale(), start) << "vibrato " << c.vibrato << " elasticity " << c.elasticity;
  }
}

TEST_F(PunchTest, SwingsFirstTowardsThePunchAndVibratoCountsTheOscillations) {
  struct Case {
    int vibrato;
    float elasticity;
    int swingsPast;
  };
  for (Case c : {Case{5, 1, 5}, Case{3, 0.5f, 3}, Case{4, 0, 0}, Case{0, 1, 0}}) {
    go.SetLocalScale({1, 1, 1});
    // Ten seconds, linear: 600 samples resolve every swing.
    Tween t = PunchScale(go, Vec3{0.5f, 0, 0}, 10, c.vibrato, c.elasticity).SetEase(Easing::Linear);
    const std::vector<float> xs = Trace(engine, go, t, 1, 700);
    ASSERT_FALSE(xs.empty());
    const float peak = *std::max_element(xs.begin(), xs.end());
    const float trough = *std::min_element(xs.begin(), xs.end());
    EXPECT_GT(xs[5], 0) << "the first swing goes the punch's way";
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_EQ(SwingsPastTheStart(xs), c.swingsPast) << "vibrato " << c.vibrato << " elasticity " << c.elasticity;
    // The deepest point is the first swing back, which has lost one of 2 * vibrato equal steps of
    // height and is scaled by the elasticity. For vibrato 5 and elasticity 1 that is -0.5 * 9 / 10
    // = -0.45; for 3 and 0.5 it is about -0.208.
    if (c.elasticity == 0 || c.vibrato == 0) EXPECT_GE(trough, 0) << "never past the start";
    else EXPECT_NEAR(trough, -0.5f * c.elasticity * (2.0f * c.vibrato - 1) / (2.0f * c.vibrato), 0.01f);
  }
}

TEST_F(PunchTest, APunchThatInterruptsAnotherOscillatesAroundAndEndsAtTheInterruptedValue) {
  PunchScale(go, Vec3{0.3f, 0.3f, 0.3f}, 1.0f, 2, 1).SetEase(Easing::Linear);
  engine.Frames(7);  // part way up the first swing
  KillTweens(go);    // where it stands
  const Vec3 interrupted = go.localScale();
  ASSERT_GT(interrupted.x, 1.05f);

  Tween second = PunchScale(go, Vec3{0.3f, 0.3f, 0.3f}, 1.0f, 2, 1).SetEase(Easing::Linear);
  const std::vector<float> xs = Trace(engine, go, second, interrupted.x, 100);
  // With vibrato 2 the swing back is 3/4 of 0.3, or 0.225 deep, hence the bound of -0.2 below.
  EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 0.3f, 0.01f);
  EXPECT_LT(*std::min_element(xs.begin(), xs.end()), -0.2f);  // swings below the interrupted value too
  EXPECT_EQ(go.localScale(), interrupted);
}

TEST_F(PunchTest, PositionRotationAndAnyVectorEndWhereTheyStarted) {
  go.SetLocalPosition({1, 2, 3});
  go.SetLocalEulerAngles({10, 20, 30});
  const Quat rotation = go.localRotation();
  Vec3 value{4, 5, 6};
  PunchPosition(go, Vec3{0, 1, 0}, 0.3f);
  PunchRotation(go, Vec3{0, 0, 15}, 0.3f, 10, 1);
  PunchVec3([&] { return value; }, [&](Vec3 v) { value = v; }, Vec3{1, 1, 1}, 0.3f, 4, 0.5f);
  engine.Frames(3);
  EXPECT_NE(go.localPosition(), Vec3(1, 2, 3));
  // The angle, in radians, of the turn that leads from the start rotation to the present one.
  EXPECT_GT(glm::angle(glm::inverse(rotation) * go.localRotation()), 0.01f);
  EXPECT_NE(value, Vec3(4, 5, 6));
  engine.Frames(30);
  EXPECT_EQ(go.localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(go.localRotation(), rotation);
  EXPECT_EQ(value, Vec3(4, 5, 6));
}
