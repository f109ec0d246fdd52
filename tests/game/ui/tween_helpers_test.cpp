/*
 * Steps an engine frame by frame and checks what the tween, transform and delay helpers have done
 * by a given frame. The engine, its clock and one button are built afresh for each test, and
 * callbacks note the frame they ran on through FrameNow. A frame counts as 1/60 s of unscaled
 * time, so a duration times 60, divided by the time scale, gives the expected frame. Counts run on
 * through a test, so later expectations include the frames already stepped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/ui/delay_extensions.h"
#include "game/ui/extension_metods.h"

using eng::Vec3;

namespace {

long long FrameNow() { return eng::Engine::Current().clock().frameCount(); }

struct ExtensionMetodsTest : ::testing::Test {
  eng::Engine engine;
  // Must stay below engine: members initialise in declaration order, and this one needs the scene.
  eng::GameObject& button = engine.scene().CreateObject("button");
};

struct Caller : eng::Component {};
using DelayExtensionsTest = ExtensionMetodsTest;

}  // namespace

TEST_F(ExtensionMetodsTest, ScaleChangeStopsTheNodesTweensAndScalesOnUnscaledTime) {
  engine.clock().SetTimeScale(0);  // a paused game still animates its buttons
  eng::Tween earlier = eng::TweenPositionX(button, 5, 1.0f).SetUnscaledTime();
  engine.Frames(5);
  ExtensionMetods::ScaleChange(button, Vec3{2, 2, 2}, 0.5f);
  EXPECT_FALSE(earlier.IsActive());
  // Taken after the old tween was stopped part way to 5; the last check finds x unmoved.
  const float x = button.position().x;
  // 15 frames are 0.25 s of the 0.5 s, so the scale is 1 + (2 - 1) * 0.5 = 1.5.
  engine.Frames(15);  // linear when no easing is given: half way at half time
  EXPECT_NEAR(button.localScale().x, 1.5f, 1e-3);
  engine.Frames(20);
  EXPECT_EQ(button.localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(button.position().x, x);
}

TEST_F(ExtensionMetodsTest, ScaleChangeRestartsAnInterruptedPunchFromTheRestScale) {
  engine.clock().SetTimeScale(0);
  button.SetLocalScale({1.25f, 1.25f, 1.25f});
  ExtensionMetods::ScaleChange(button, Vec3{0.1f, 0.1f, 0.1f}, 0.3f, eng::Easing::OutBounce, true);
  // Two of the punch's 18 frames leave the button off its rest scale, so the second call starts
  // from a displaced node.
  engine.Frames(2);
  EXPECT_NE(button.localScale(), Vec3(1.25f, 1.25f, 1.25f));
  ExtensionMetods::ScaleChange(button, Vec3{0.1f, 0.1f, 0.1f}, 0.3f, eng::Easing::OutBounce, true);
  // Start values outside the expected range, so the first sample replaces both.
  float low = 10, high = 0;
  // 30 frames outlast the 0.3 s punch, which needs 18, so the end state is covered too.
  for (int i = 0; i < 30; ++i) {
    engine.Frame();
    low = std::min(low, button.localScale().x);
    high = std::max(high, button.localScale().x);
  }
  EXPECT_GT(high, 1.25f);
  EXPECT_LT(low, 1.25f);
  EXPECT_EQ(button.localScale(), Vec3(1.25f, 1.25f, 1.25f)) << "back at rest, not at the interrupted scale";
  EXPECT_FALSE(eng::IsTweening(button));
}

TEST_F(ExtensionMetodsTest, FloatChangeReportsEachValueAndCompletes) {
  std::vector<float> values;
  long long done = -1;
  eng::Tween t = ExtensionMetods::FloatChange(10, 20, 0.2f, [&](float v) { values.push_back(v); },
                                              [&] { done = FrameNow(); });
  engine.Frames(20);
  ASSERT_EQ(values.size(), 12u);  // 0.2 s
  // The sixth of 12 values is at half time: out-quad gives 1 - 0.5 * 0.5 = 0.75, so 17.5, where
  // linear would give 15.
  EXPECT_GT(values[5], 15);       // out-quad, the default easing
  EXPECT_EQ(values.back(), 20);
  EXPECT_EQ(done, 12);
  EXPECT_FALSE(t.IsActive());

  // No update action, default duration: still completes.
  long long bare = -1;
  ExtensionMetods::FloatChange(0, 1, 0.2f, {}, [&] { bare = FrameNow(); });
  ExtensionMetods::FloatChange(0, 1);  // nothing attached at all
  engine.Frames(15);
  // Started at frame 20, plus 12 frames for 0.2 s.
  EXPECT_EQ(bare, 32);

  // The returned tween can be stopped: no completion.
  bool completed = false;
  eng::Tween stopped = ExtensionMetods::FloatChange(0, 1, 1.0f, {}, [&] { completed = true; });
  engine.Frames(5);
  stopped.Kill();
  engine.Frames(80);
  EXPECT_FALSE(completed);
}

TEST_F(ExtensionMetodsTest, FloatChangeFollowsTheTimeScale) {
  engine.clock().SetTimeScale(0.5f);
  long long done = -1;
  ExtensionMetods::FloatChange(0, 1, 0.2f, {}, [&] { done = FrameNow(); });
  engine.Frames(30);
  // At half speed 0.2 s of game time takes 0.4 s, or 24 frames.
  EXPECT_EQ(done, 24);
}

TEST_F(ExtensionMetodsTest, SettersReplaceOnlyTheGivenAxes) {
  eng::GameObject& parent = engine.scene().CreateObject("parent");
  // The parent is moved, turned and scaled so that world and local values differ and a mix-up of
  // the two would show.
  parent.SetPosition({3, -2, 1});
  parent.SetEulerAngles({0, 40, 0});
  parent.SetLocalScale({2, 2, 2});
  eng::GameObject& t = engine.scene().CreateObject("t", &parent);
  t.SetPosition({1, 2, 3});

  ExtensionMetods::SetPosition(t, {}, 5.0f);
  EXPECT_NEAR(t.position().x, 1, 1e-5);
  EXPECT_NEAR(t.position().y, 5, 1e-5);
  EXPECT_NEAR(t.position().z, 3, 1e-5);

  t.SetLocalPosition({1, 2, 3});
  // The trailing true selects local space; an empty argument keeps that axis, here y = 2.
  ExtensionMetods::SetPosition(t, 7.0f, {}, -1.0f, true);
  EXPECT_EQ(t.localPosition(), Vec3(7, 2, -1));

  t.SetLocalScale({1, 2, 3});
  ExtensionMetods::SetScale(t, {}, {}, 9.0f);
  EXPECT_EQ(t.localScale(), Vec3(1, 2, 9));

  t.SetEulerAngles({10, 20, 30});
  ExtensionMetods::SetRotation(t, {}, 90.0f);
  const Vec3 e = t.eulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 90, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
  ExtensionMetods::SetRotation(t, -90.0f);  // read back in [0, 360)
  EXPECT_NEAR(t.eulerAngles().x, 270, 1e-2);
}

TEST_F(DelayExtensionsTest, DelayRunsItsActionAfterScaledSecondsWhateverBecomesOfTheCaller) {
  auto& caller = button.AddComponent<Caller>();
  long long ran = -1, slow = -1;
  DelayExtensions::DELAY(caller, 1.0f, [&] { ran = FrameNow(); });
  engine.scene().Destroy(button);  // the timer is not tied to its caller
  engine.Frames(70);
  EXPECT_EQ(ran, 60);

  engine.clock().SetTimeScale(0.5f);
  eng::GameObject& other = engine.scene().CreateObject("other");
  DelayExtensions::DELAY(other.AddComponent<Caller>(), 0.7f, [&] { slow = FrameNow(); });
  engine.Frames(100);
  // Begun at frame 70; 0.7 s at half speed lasts 1.4 s, which is 84 frames.
  EXPECT_EQ(slow, 70 + 84);

  // An empty action is refused by the call itself, before a frame has passed.
  EXPECT_THROW(DelayExtensions::DELAY(other.AddComponent<Caller>(), 1.0f, {}), eng::MissingObjectError);
}
