#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/ui/animation_gift.h"
#include "game/ui/animation_script.h"

using eng::Vec3;

namespace {
struct AnimationTest : ::testing::Test {
  eng::Engine engine;
  eng::GameObject& go = engine.scene().CreateObject("gift");
};
}  // namespace

TEST_F(AnimationTest, AnimationGiftTurnsOnceEveryTwoSecondsWithAPulseUntilItsObjectIsDestroyed) {
  go.SetLocalScale({2, 2, 2});
  auto& gift = go.AddComponent<AnimationGift>();
  engine.Frame();  // Start runs; the sequence counts from the next frame
  ASSERT_TRUE(gift.seq.IsActive());
  const Vec3 forward0 = go.forward();

  engine.Frames(30);  // 0.5 s: a quarter turn, at the top of the first pulse
  EXPECT_NEAR(glm::dot(go.forward(), forward0), 0, 1e-3);
  EXPECT_EQ(go.localScale(), Vec3(2.2f, 2.2f, 2.2f));
  engine.Frames(30);  // 1.0 s: half a turn, back to the starting scale
  EXPECT_NEAR(glm::dot(go.forward(), forward0), -1, 1e-3);
  EXPECT_EQ(go.localScale(), Vec3(2, 2, 2));
  engine.Frames(60);  // 2.0 s: one full turn
  EXPECT_NEAR(glm::dot(go.forward(), forward0), 1, 1e-3);
  engine.Frames(30);  // and it goes on: a quarter into the second turn, pulsing again
  EXPECT_NEAR(glm::dot(go.forward(), forward0), 0, 1e-3);
  EXPECT_EQ(go.localScale(), Vec3(2.2f, 2.2f, 2.2f));

  const eng::Sequence seq = gift.seq;  // the component goes with its object
  engine.scene().Destroy(go);
  engine.Frames(3);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(engine.Get<eng::TweenSystem>().Count(), 0);
}

TEST_F(AnimationTest, AnimationScriptBobsAlongItsOwnZAxisReversingEveryFloatRateSeconds) {
  go.SetEulerAngles({0, 90, 0});  // its own z axis is the world +x
  auto& a = go.AddComponent<AnimationScript>();
  a.isAnimated = true;
  a.isFloating = true;
  a.floatSpeed = 0.1f;
  a.floatRate = 1;
  // The timer sums single-precision frame steps: 60 steps of 1/60 s fall just short of 1, so a
  // phase lasts 61 frames.
  engine.Frames(61);
  EXPECT_NEAR(go.position().x, 6.1f, 1e-4);
  EXPECT_NEAR(go.position().z, 0, 1e-4);
  EXPECT_FALSE(a.goingUp);
  EXPECT_EQ(a.floatSpeed, -0.1f);
  engine.Frames(30);
  EXPECT_NEAR(go.position().x, 3.1f, 1e-4);  // every frame one step back, whatever the frame time
  engine.Frames(31);
  EXPECT_NEAR(go.position().x, 0, 1e-4);
  EXPECT_TRUE(a.goingUp);
}

TEST_F(AnimationTest, AnimationScriptSpinsAndPulsesByScaledTime) {
  auto& a = go.AddComponent<AnimationScript>();
  a.isAnimated = true;
  a.isRotating = true;
  a.rotationAngle = {0, 90, 0};
  a.rotationSpeed = 2;
  a.isScaling = true;
  a.startScale = {1, 1, 1};
  a.endScale = {2, 2, 2};
  a.scaleSpeed = 60;  // the whole way in one frame
  a.scaleRate = 0.5f;
  engine.Frames(15);  // 0.25 s at 180 degrees a second
  EXPECT_NEAR(go.localEulerAngles().y, 45, 1e-2);
  EXPECT_EQ(go.localScale(), Vec3(2, 2, 2));
  engine.Frames(20);  // the pulse has switched to its low phase
  EXPECT_FALSE(a.scalingUp);
  EXPECT_EQ(go.localScale(), Vec3(1, 1, 1));

  // A time scale of 0 stops the spin and the pulse; the master switch stops everything.
  engine.clock().SetTimeScale(0);
  const eng::Quat r = go.localRotation();
  engine.Frames(10);
  EXPECT_EQ(go.localRotation(), r);
  engine.clock().SetTimeScale(1);
  a.isAnimated = false;
  engine.Frames(10);
  EXPECT_EQ(go.localRotation(), r);
}
