/*
 * Drives an Engine frame by frame and checks what tweens do to objects, plain floats and
 * callbacks. gtest builds a fresh fixture for each test, which starts tweens through chained
 * setters, steps time with Frames, then compares values, handle state and recorded frame numbers.
 * The expected numbers rest on 60 frames to the second: a 1 s tween made in frame 0 ends in frame
 * 60. Values move while frames run, but From, Restart, Rewind, Complete and Kill(true) are
 * expected to act at once, so several checks follow those calls with no frame between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"

using namespace eng;

namespace {

// Goes through Engine::Current so that components and callbacks need no engine reference. The loop
// test, which has a second engine beside the fixture's, asks its own engine instead.
long long FrameNow() { return Engine::Current().clock().frameCount(); }

struct TweenTest : ::testing::Test {
  // Must stay declared before go: members are initialised in declaration order, and go is created
  // in this engine's scene.
  Engine engine;
  GameObject& go = engine.scene().CreateObject("mover");
};

// Starts a 1 s tween and a 1 s routine wait from its Update in frame `at`.
struct StartsBoth : Component {
  long long at = 5;
  // No frame has the number -1, so a callback that did not run shows up as a failed comparison.
  long long tweenDone = -1, waitDone = -1;
  Routine Wait() {
    co_await WaitSeconds{1.0f};
    waitDone = FrameNow();
  }
  void Update() override {
    // Equality, not >=, so that one pair is started rather than a new pair in each later frame.
    if (FrameNow() != at) return;
    TweenPositionX(gameObject(), 1, 1.0f).OnComplete([this] { tweenDone = FrameNow(); });
    StartRoutine(Wait());
  }
};

}  // namespace

TEST_F(TweenTest, MadeInFrameFCompletesInFrameF60WithARoutineWaitOfTheSameLength) {
  auto& host = go.AddComponent<StartsBoth>();
  long long madeAtZero = -1;
  TweenPositionY(go, 1, 1.0f).OnComplete([&] { madeAtZero = FrameNow(); });  // made before frame 1
  // Both waits begun in frame 5 are due in frame 65. Running on to 100 lets a late completion show
  // its real frame number instead of -1.
  engine.Frames(100);
  EXPECT_EQ(madeAtZero, 60);
  EXPECT_EQ(host.tweenDone, 65);
  EXPECT_EQ(host.waitDone, 65);
}

TEST_F(TweenTest, MovesAlongItsEasingAndEndsExactlyAtTheEndValue) {
  // Values that binary floats cannot hold exactly, so the exact comparison at the end fails if the
  // tween merely adds up steps or stops close by.
  const Vec3 end{1.1f, -2.3f, 0.7f};
  Tween t = TweenPosition(go, end, 1.0f).SetEase(Easing::Linear);
  engine.Frames(30);
  EXPECT_NEAR(go.position().x, 0.55f, 1e-4);
  EXPECT_TRUE(t.IsPlaying());
  engine.Frames(30);
  EXPECT_EQ(go.position(), end);
  EXPECT_FALSE(t.IsActive());  // ended with its completion

  // The default easing is out-quad: three quarters of the way at half time.
  GameObject& other = engine.scene().CreateObject("other");
  TweenScale(other, 0.0f, 1.0f);
  // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so the scale has gone from 1 down to 1 -
  // 0.75 = 0.25.
  engine.Frames(30);
  EXPECT_NEAR(other.localScale().x, 0.25f, 1e-4);
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheStartValueIsReadThen) {
  long long started = -1, done = -1;
  TweenPositionX(go, 10, 0.5f).SetDelay(0.5f).SetEase(Easing::Linear)
      .OnStart([&] { started = FrameNow(); })
      .OnComplete([&] { done = FrameNow(); });
  engine.Frames(10);
  go.SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  // Stops at frame 29, one short of the 0.5 s (30 frame) delay, so x must still be the 4 set by
  // hand.
  engine.Frames(19);
  EXPECT_EQ(go.position().x, 4);
  engine.Frames(16);  // frame 45: half way from 4 to 10
  EXPECT_EQ(started, 30);
  EXPECT_NEAR(go.position().x, 7, 1e-3);
  engine.Frames(20);
  // 30 frames of delay plus 30 of movement; the delay comes on top of the duration.
  EXPECT_EQ(done, 60);
  EXPECT_EQ(go.position().x, 10);
}

TEST_F(TweenTest, RelativeAddsTheValueToTheStart) {
  go.SetPosition({2, 1, 0});
  TweenPositionX(go, 5, 0.5f).SetRelative();
  GameObject& spinner = engine.scene().CreateObject("spinner");
  spinner.SetLocalScale({2, 2, 2});
  TweenScale(spinner, Vec3{1, 0, -1}, 0.5f).SetRelative();
  // 0.5 s is 30 frames, so both have ended: 2 + 5 = 7 for x, and {2,2,2} + {1,0,-1} = {3,2,1} for
  // the scale, where the y part has no distance to cover.
  engine.Frames(40);
  EXPECT_EQ(go.position(), Vec3(7, 1, 0));
  EXPECT_EQ(spinner.localScale(), Vec3(3, 2, 1));
}

TEST_F(TweenTest, FromSetsTheValueAtOnceAndRunsBackToTheValueItHad) {
  go.SetLocalScale({2, 2, 2});
  TweenScale(go, 0.0f, 0.4f).From();
  EXPECT_EQ(go.localScale(), Vec3(0, 0, 0));  // at once, before any frame

  GameObject& label = engine.scene().CreateObject("label");
  label.SetPosition({3, 5, 0});
  TweenPositionX(label, -200, 1.0f).From(true).SetDelay(0.2f);
  EXPECT_EQ(label.position(), Vec3(-197, 5, 0));  // relative from: current + value, even with a delay

  // The 0.2 s delay lasts 12 frames, so 10 frames leave the label where From put it.
  engine.Frames(10);
  EXPECT_EQ(label.position().x, -197);  // still in its delay
  // Frame 30: the scale tween was due to end at frame 24, and the label is 18 frames into its 60.
  engine.Frames(20);
  EXPECT_GT(go.localScale().x, 1.5f);
  EXPECT_GT(label.position().x, -197);
  // Frame 80 lies past the label's end at 12 + 60 = 72. Both objects must be back at the exact
  // values they had before From.
  engine.Frames(50);
  EXPECT_EQ(go.localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(label.position(), Vec3(3, 5, 0));
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  struct Case {
    LoopType type;
    int loops;
    // With 10 units a loop, a quarter of the second loop gives 0 + 2.5 for Restart, 10 - 2.5 = 7.5
    // for Yoyo and 10 + 2.5 = 12.5 for Incremental.
    float at75;   // value 1.25 s in (second loop, a quarter through)
    // Yoyo ends at its start after an even number of loops and at the end value after an odd one;
    // Incremental adds 10 a loop, so two loops reach 20.
    float atEnd;
  };
  for (Case c : {Case{LoopType::Restart, 2, 2.5f, 10}, Case{LoopType::Yoyo, 2, 7.5f, 0},
                 Case{LoopType::Yoyo, 3, 7.5f, 10}, Case{LoopType::Incremental, 2, 12.5f, 20}}) {
    // A new engine for each case starts the frame count at zero, which the check of done against
    // 60 * loops depends on.
    Engine e;
    GameObject& o = e.scene().CreateObject("o");
    int steps = 0;
    long long done = -1;
    TweenPositionX(o, 10, 1.0f).SetEase(Easing::Linear).SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { done = e.clock().frameCount(); });
    e.Frames(75);
    EXPECT_NEAR(o.position().x, c.at75, 1e-3) << int(c.type) << " x" << c.loops;
    e.Frames(200);
    EXPECT_EQ(o.position().x, c.atEnd) << int(c.type) << " x" << c.loops;
    // The last loop counts as a step too, besides triggering completion.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(done, 60 * c.loops);
  }
}

TEST_F(TweenTest, EndlessLoopsKeepGoingAndIgnoreComplete) {
  int steps = 0;
  Tween t = TweenPositionX(go, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  engine.Frames(600);
  // Each 0.5 s loop takes 30 frames, so 600 frames hold 20 of them.
  EXPECT_EQ(steps, 20);
  t.Complete();
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, UnscaledTimeRunsWhileTheTimeScaleIsZero) {
  engine.clock().SetTimeScale(0);
  GameObject& scaled = engine.scene().CreateObject("scaled");
  long long done = -1;
  TweenScale(go, 2.0f, 1.0f).SetUnscaledTime().OnComplete([&] { done = FrameNow(); });
  Tween frozen = TweenScale(scaled, 2.0f, 1.0f);
  // The frame count still advances at time scale 0, so the unscaled tween ends in frame 60 while
  // the scaled one stays at its start value.
  engine.Frames(60);
  EXPECT_EQ(done, 60);
  EXPECT_EQ(go.localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(scaled.localScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(frozen.IsActive());

  engine.clock().SetTimeScale(0.5f);  // scaled time at half speed: 2 s of frames more
  // Each frame now adds 1/120 s of scaled time. After 119 frames the tween is one short of its 1
  // s, so the two checks pin its end to the 120th.
  engine.Frames(119);
  EXPECT_TRUE(frozen.IsActive());
  engine.Frames(1);
  EXPECT_FALSE(frozen.IsActive());
}

TEST_F(TweenTest, CallbacksRunInOrder) {
  std::vector<std::string> log;
  auto mark = [&](std::string s) {
    return [&log, s] {
      // OnUpdate fires on many frames; folding neighbouring entries keeps the expected list
      // independent of the frame count, while a step between two runs still separates them.
      if (s == "update" && !log.empty() && log.back() == "update") return;  // one entry per run of updates
      log.push_back(s);
    };
  };
  // The callbacks are registered in the reverse of the expected order, so the log can only match
  // if the tween itself decides the order.
  TweenPositionX(go, 1, 0.1f).SetDelay(0.1f).SetLoops(2)
      .OnKill(mark("kill")).OnComplete(mark("complete")).OnStepComplete(mark("step"))
      .OnUpdate(mark("update")).OnPlay(mark("play")).OnStart(mark("start"));
  engine.Frames(5);
  EXPECT_TRUE(log.empty());  // still in its delay
  // Frame 35 is well past the 6 frames of delay and two loops of 6 frames each.
  engine.Frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "play", "update", "step", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, PausePlayRestartRewindAndComplete) {
  std::vector<std::string> log;
  // Without automatic killing the handle stays usable after completion, which the IsComplete check
  // at the end relies on.
  Tween t = TweenPositionX(go, 10, 1.0f).SetEase(Easing::Linear).SetAutoKill(false)
      .OnStart([&] { log.push_back("start"); })
      .OnPlay([&] { log.push_back("play"); })
      .OnPause([&] { log.push_back("pause"); })
      .OnRewind([&] { log.push_back("rewind"); })
      .OnComplete([&] { log.push_back("complete"); });
  engine.Frames(30);
  t.Pause();
  // Frames spent paused add no progress: x stays at 5, and the 15 frames after Play bring it to
  // 45/60 of the way, 7.5.
  engine.Frames(30);
  EXPECT_NEAR(go.position().x, 5, 1e-3);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  engine.Frames(15);
  EXPECT_NEAR(go.position().x, 7.5f, 1e-3);

  t.Restart();  // back to the start at once, counting again from the next frame
  EXPECT_EQ(go.position().x, 0);
  engine.Frames(6);
  EXPECT_NEAR(go.position().x, 1, 1e-3);

  t.Rewind();
  engine.Frames(10);
  EXPECT_EQ(go.position().x, 0);  // rewound and paused

  t.Complete();
  EXPECT_EQ(go.position().x, 10);
  EXPECT_TRUE(t.IsComplete());
  // Restart logs rewind and play, while Rewind logs rewind alone, without a pause entry. Complete
  // on the rewound tween logs play before complete. Start appears once, however often the tween is
  // rewound.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "play", "pause", "play", "rewind", "play", "rewind", "play",
                                           "complete"}));
}

TEST_F(TweenTest, KillingATargetsTweensStopsThemWhereTheyStandWithoutCompletion) {
  GameObject& other = engine.scene().CreateObject("other");
  int completed = 0, killed = 0;
  TweenPositionX(go, 10, 1.0f).SetEase(Easing::Linear).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  TweenScale(go, 3.0f, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  Tween others = TweenPositionX(other, 10, 1.0f);
  engine.Frames(30);
  const Vec3 where = go.position(), size = go.localScale();
  // The result counts the tweens killed: the position and scale tweens on go, but not the one on
  // other.
  EXPECT_EQ(KillTweens(go), 2);
  EXPECT_FALSE(IsTweening(go));
  engine.Frames(60);
  EXPECT_EQ(go.position(), where);
  EXPECT_EQ(go.localScale(), size);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(other.position().x, 10);  // another target's tween went on

  // Kill(true) completes first.
  Tween t = TweenPositionX(go, -1, 1.0f).OnComplete([&] { ++completed; });
  engine.Frames(10);
  // Only 10 of 60 frames have passed, so x can be at -1 here only because the kill jumped to the
  // end value.
  t.Kill(true);
  EXPECT_EQ(go.position().x, -1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(others.IsActive());
}

TEST_F(TweenTest, IdsAndTargetsGroupGetterSetterTweens) {
  float a = 0, b = 0;
  TweenFloat([&] { return a; }, [&](float v) { a = v; }, 1, 1.0f).SetId("timers");
  // Getter and setter tweens know no object by themselves; SetTarget is what lets KillTweens(go)
  // find this one, as the id does for the one above.
  TweenFloat([&] { return b; }, [&](float v) { b = v; }, 1, 1.0f).SetTarget(go);
  engine.Frames(10);
  EXPECT_EQ(KillTweensWithId("timers"), 1);
  EXPECT_EQ(KillTweens(go), 1);
  // Taken after the kills, so any later change would show. That a10 is above 0 proves the tween
  // had been running.
  const float a10 = a, b10 = b;
  engine.Frames(10);
  EXPECT_GT(a10, 0);
  EXPECT_EQ(a, a10);
  EXPECT_EQ(b, b10);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsWithoutCompletingOrTouchingIt) {
  int completed = 0, killed = 0;
  Tween t = TweenPosition(go, {5, 5, 5}, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  GameObject& child = engine.scene().CreateObject("child", &go);
  Tween c = TweenScale(child, 2.0f, 1.0f).OnComplete([&] { ++completed; });
  engine.Frames(10);
  engine.scene().Destroy(go);  // the child goes with it
  engine.Frames(60);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(c.IsActive());
  EXPECT_EQ(completed, 0);
  // Only the tween on go has an OnKill callback, so one call is expected although two tweens end.
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(engine.Get<TweenSystem>().Count(), 0);
}

TEST_F(TweenTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  LogCapture capture;
  GameObject& other = engine.scene().CreateObject("other");
  long long done = -1;
  TweenPositionX(go, 1, 0.5f).OnUpdate([] { throw Error("boom"); }).OnComplete([&] { done = FrameNow(); });
  TweenPositionX(other, 1, 0.5f);
  engine.Frames(40);
  EXPECT_EQ(done, 30);  // the tween went on after each failing update
  EXPECT_EQ(other.position().x, 1);
  const auto errors = capture.Find(LogLevel::Error, "boom");
  // 0.5 s is 30 updates with one error each, the final frame included. ASSERT stops the test here
  // on a mismatch, so errors[0] is not read from an empty list.
  ASSERT_EQ(errors.size(), 30u);
  EXPECT_NE(errors[0].find("tween OnUpdate"), std::string::npos);
  EXPECT_NE(errors[0].find("mover"), std::string::npos);

  // A setter that throws cannot go on: its tween ends, logged, and the others run.
  capture.Clear();
  TweenFloat([] { return 0.0f; }, [](float) { throw Error("bad setter"); }, 1, 1.0f);
  Tween fine = TweenPositionX(other, 3, 0.1f);
  engine.Frames(10);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad setter"));
  // Ten frames but one entry: the tween ended at the first throw instead of failing again each
  // frame.
  EXPECT_EQ(capture.Find(LogLevel::Error, "bad setter").size(), 1u);
  EXPECT_EQ(other.position().x, 3);
}

TEST_F(TweenTest, ACallbackMayKillOrRestartItsOwnTween) {
  int updates = 0;
  // Declared before the tween is made so that the callback can capture it by reference; the
  // callback first runs inside Frames, when the handle has been assigned.
  Tween self;
  self = TweenPositionX(go, 10, 1.0f).OnUpdate([&] {
    if (++updates == 3) self.Kill();
  });
  engine.Frames(10);
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(self.IsActive());

  // Restarting from its own completion makes it run again.
  int runs = 0;
  Tween again;
  again = TweenPositionY(go, 1, 0.1f).OnComplete([&] {
    // Each run takes 6 frames, so three fit easily into 40. The third completion does not restart,
    // and the tween then ends as usual.
    if (++runs < 3) again.Restart();
  });
  engine.Frames(40);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenTest, RotationTakesTheShortestPathOrTurnsBeyond360) {
  // Shortest: to 270 degrees about y goes the 90 degree way round (through 315).
  TweenRotation(go, Vec3{0, 270, 0}, 1.0f).SetEase(Easing::Linear);
  // Beyond 360: 0 -> 720 turns twice.
  GameObject& twice = engine.scene().CreateObject("twice");
  TweenLocalRotation(twice, Vec3{0, 720, 0}, 1.0f, RotateMode::Beyond360).SetEase(Easing::Linear);
  // Relative Euler: one full turn.
  GameObject& once = engine.scene().CreateObject("once");
  once.SetLocalEulerAngles({0, 30, 0});
  // Start and end are the same orientation, so a shortest path would not move at all; the relative
  // form has to turn by the angle itself.
  TweenLocalRotation(once, Vec3{0, 360, 0}, 1.0f).SetRelative().SetEase(Easing::Linear);

  // go: 0 - 90/4 = -22.5, read as 337.5. twice: 720/4 = 180. once: 30 + 360/4 = 120.
  engine.Frames(15);  // a quarter of the way
  EXPECT_NEAR(go.eulerAngles().y, 337.5f, 0.05f);
  EXPECT_NEAR(twice.localEulerAngles().y, 180, 0.05f);
  EXPECT_NEAR(once.localEulerAngles().y, 120, 0.05f);
  // Half way, go is at -45, read as 315, twice has turned 360, read as 0, and once is at 30 + 180
  // = 210.
  engine.Frames(15);
  EXPECT_NEAR(go.eulerAngles().y, 315, 0.05f);
  EXPECT_NEAR(twice.localEulerAngles().y, 0, 0.05f);
  EXPECT_NEAR(once.localEulerAngles().y, 210, 0.05f);
  engine.Frames(30);
  EXPECT_NEAR(go.eulerAngles().y, 270, 0.01f);
  EXPECT_NEAR(twice.localEulerAngles().y, 0, 0.01f);
  EXPECT_NEAR(once.localEulerAngles().y, 30, 0.01f);
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistance) {
  long long done = -1;
  // With SetSpeedBased the 5.0f is units per second, not seconds: 10 units take 2 s, or 120
  // frames, and 60 frames cover 5 units.
  TweenPositionX(go, 10, 5.0f).SetSpeedBased().SetEase(Easing::Linear).OnComplete([&] { done = FrameNow(); });
  engine.Frames(60);
  EXPECT_NEAR(go.position().x, 5, 1e-3);
  engine.Frames(100);
  EXPECT_EQ(done, 120);
}

TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesAlone) {
  GameObject& parent = engine.scene().CreateObject("parent");
  parent.SetPosition({10, 0, 0});
  go.SetParent(&parent, false);
  go.SetLocalPosition({1, 2, 3});
  TweenLocalPositionY(go, 5, 0.5f);
  // One tween works in local and one in world space on the same position. Each must write just its
  // own axis, or it would undo the other's. The parent sits at z 0 unrotated, so world z -1 is
  // local z -1 too.
  TweenPositionZ(go, -1, 0.5f);
  engine.Frames(40);
  EXPECT_EQ(go.localPosition(), Vec3(1, 5, -1));
  EXPECT_EQ(go.position(), Vec3(11, 5, -1));
}

TEST_F(TweenTest, ZeroAndNegativeDurationsCompleteOnTheNextFrame) {
  long long done = -1;
  TweenScale(go, 4.0f, -1.0f).OnComplete([&] { done = FrameNow(); });
  // Making the tween changes nothing yet, even with a duration below zero; the value and the
  // callback both come with the first frame.
  EXPECT_EQ(go.localScale().x, 1);
  engine.Frame();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(go.localScale().x, 4);
}

TEST_F(TweenTest, ValueTweensHandEachValueOnAndTimeWithNoTarget) {
  std::vector<float> seen;
  long long done = -1;
  TweenValue(2, 4, 0.1f, [&](float v) { seen.push_back(v); }).SetEase(Easing::Linear).OnComplete([&] { done = FrameNow(); });
  engine.Frames(10);
  // One value for each of the 6 frames, the start value 2 not among them. The third is 2 + 2 * 3/6
  // = 3 and the last is exactly 4.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_NEAR(seen[2], 3, 1e-4);
  EXPECT_EQ(seen.back(), 4);
  EXPECT_EQ(done, 6);
}
