/*
 * Plays the Tutorial sequencer in a real engine and watches the hand, the saved step number and
 * the log as time passes. A test sets makeSteps, startScale or the stored number first, because
 * Start builds the scene from them and may resume at once; settings on T() are changed after it.
 * NextTutorial then shows a step, RunFor advances the clock, and the travel's moments set off
 * gestures and events. The saved number counts steps shown: n means that step n - 1 was the last
 * one, and -1 that the tutorial is finished.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/tween/tweens.h"
#include "tests/game/tutorial/tutorial_fixture.h"

using eng::Vec3;
using namespace tutorial_test;

namespace {

// Degrees between two rotations.
float AngleBetween(eng::Quat a, eng::Quat b) {
  // The dot product is the cosine of half the angle, hence the doubling below: 45 degrees gives
  // cos 22.5 = 0.924. fabs is needed because q and -q are the same rotation, and min because
  // rounding can lift the value just above 1, where acos returns NaN.
  const float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
  return glm::degrees(2 * std::acos(d));
}

}  // namespace

TEST_F(TutorialTest, AFreshInstallShowsNothingUntilNextTutorialThenShowsStepZeroAndSavesOne) {
  Start();
  engine.RunFor(1);
  EXPECT_EQ(T().tutorialNumber, 0);
  EXPECT_FALSE(engine.store().HasKey(Tutorial::kSaveKey));
  EXPECT_TRUE(Near(RootPosition(), {0, 0, 0}));

  T().NextTutorial();  // the hand is already at full size, so the step shows at once
  EXPECT_EQ(Saved(), 1);
  EXPECT_EQ(T().tutorialNumber, 1);
  engine.RunFor(0.5f);
  EXPECT_TRUE(Near(RootPosition(), kPointPositions[0] * 0.5f, 0.02f));  // linear travel
  engine.RunFor(0.5f);
  EXPECT_TRUE(Near(RootPosition(), kPointPositions[0]));
  EXPECT_FALSE(Errors());
}

TEST_F(TutorialTest, AShrunkHandGrowsInAfterItsDelayBeforeTheStepIsShown) {
  // Has to be set before Start, which builds the hand at this scale.
  startScale = 0;
  Start();
  T().scaleUpEase = eng::Easing::Linear;
  T().NextTutorial();
  // The number is saved when the step is shown, not when NextTutorial is called, so quitting while
  // the hand still grows does not skip the step.
  EXPECT_FALSE(engine.store().HasKey(Tutorial::kSaveKey));
  engine.RunFor(0.2f);  // scaleUpDelay
  EXPECT_NEAR(HandScale(), 0, 1e-4);
  // The growth takes 0.2 s after the 0.2 s delay, so 0.3 s is half way and 0.4 s the end.
  engine.RunFor(0.1f);
  EXPECT_NEAR(HandScale(), 0.5f, 0.02f);
  EXPECT_FALSE(engine.store().HasKey(Tutorial::kSaveKey));
  engine.RunFor(0.1f);
  EXPECT_EQ(HandScale(), 1);
  EXPECT_EQ(Saved(), 1);  // shown once grown
  // The travel takes 1 s; the extra 0.05 s covers the frame it needs to get started.
  engine.RunFor(1.05f);
  EXPECT_TRUE(Near(RootPosition(), kPointPositions[0]));
}

TEST_F(TutorialTest, ASavedStepNumberResumesAtThatStepMinusOne) {
  struct Case {
    int stored;
    int shownPoint;  // -1: nothing shown
    int numberAfter;
  };
  // The finished case stands last on purpose, since the checks after the loop go on with the
  // sequencer it leaves behind. As an example, a stored 2 shows point 1 and leaves the number at
  // 2, while 0 behaves like a fresh install.
  for (const Case c : {Case{1, 0, 1}, Case{2, 1, 2}, Case{3, 2, 3}, Case{0, -1, 0}, Case{-1, -1, -1}}) {
    SCOPED_TRACE(c.stored);
    engine.store().SetInt(Tutorial::kSaveKey, c.stored);
    Start();
    EXPECT_EQ(T().tutorialNumber, c.numberAfter);
    EXPECT_EQ(Saved(), c.stored);  // resuming saves the same number again
    engine.RunFor(1.05f);
    EXPECT_TRUE(Near(RootPosition(), c.shownPoint < 0 ? Vec3{0, 0, 0} : kPointPositions[c.shownPoint]));
  }
  // Finished: NextTutorial does nothing at all.
  T().NextTutorial();
  engine.RunFor(1.05f);
  EXPECT_TRUE(Near(RootPosition(), {0, 0, 0}));
  EXPECT_EQ(Saved(), -1);
  EXPECT_FALSE(Errors());
}

TEST_F(TutorialTest, ASavedValueThisSequencerCannotHaveWrittenIsLoggedAndLeavesItIdle) {
  // With three steps the sequencer writes 1 to 3 while running and -1 at the end, so these values
  // lie outside on both sides.
  for (const int stored : {5, -2, 1000000}) {
    SCOPED_TRACE(stored);
    // Drops the messages of the previous pass, so the warning found below comes from this Start.
    log.Clear();
    engine.store().SetInt(Tutorial::kSaveKey, stored);
    Start();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "saved step " + std::to_string(stored)));
    T().NextTutorial();
    engine.RunFor(1.05f);
    // The odd value is left in the store as it was, neither reset nor overwritten by the
    // NextTutorial call.
    EXPECT_EQ(Saved(), stored);
    EXPECT_TRUE(Near(RootPosition(), {0, 0, 0}));
  }
  // The number of steps + 1 is the one out-of-order value it accepts: the tutorial ends.
  engine.store().SetInt(Tutorial::kSaveKey, 4);
  Start();
  // Ending uses the normal way out, a 0.2 s delay and a 0.2 s shrink, and -1 is saved after that.
  engine.RunFor(0.45f);
  EXPECT_EQ(Saved(), -1);
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(TutorialTest, TheCallAfterTheLastStepShrinksTheHandAwaySavesMinusOneAndStaysFinishedAfterARestart) {
  Start();
  T().scaleDownEase = eng::Easing::Linear;
  for (int i = 0; i < 3; ++i) {
    T().NextTutorial();
    engine.RunFor(1.05f);
  }
  EXPECT_EQ(Saved(), 3);
  EXPECT_TRUE(Near(RootPosition(), kPointPositions[2]));

  T().NextTutorial();
  engine.RunFor(0.3f);  // 0.2 s delay, then half of the 0.2 s shrink
  EXPECT_NEAR(HandScale(), 0.5f, 0.02f);
  // The last step's number stays saved until the hand is gone, so a game closed during the shrink
  // resumes at that last step and not as finished.
  EXPECT_EQ(Saved(), 3);
  EXPECT_TRUE(root->activeSelf());
  engine.RunFor(0.12f);
  EXPECT_EQ(HandScale(), 0);
  EXPECT_EQ(Saved(), -1);
  EXPECT_FALSE(root->activeSelf());

  Start();  // a restart of the game
  EXPECT_EQ(T().tutorialNumber, -1);
  T().NextTutorial();
  engine.RunFor(1.05f);
  EXPECT_TRUE(Near(RootPosition(), {0, 0, 0}));
  EXPECT_EQ(HandScale(), 1);
  EXPECT_EQ(Saved(), -1);
  EXPECT_FALSE(Errors());
}

TEST_F(TutorialTest, TheHandTurnsToTheMarkersRotationAfterItsDelayAndBackToZeroInAStepWithoutRot) {
  // The first step goes to the turned marker and the second to the unturned one, so that the
  // second has a rotation to undo.
  makeSteps = [](const std::vector<eng::GameObject*>& p) {
    TutorialStep turn = StepTo(p[1]);
    turn.rot = true;
    turn.rotDelayDuration = 0.5f;
    turn.rotDuration = 0.5f;
    return std::vector<TutorialStep>{turn, StepTo(p[0])};
  };
  Start();
  T().NextTutorial();
  engine.RunFor(0.5f);
  // The travel is half done here but the turn still waits: it has its own delay and duration and
  // is independent of the movement.
  EXPECT_LT(AngleBetween(root->rotation(), eng::kIdentity), 0.01f);
  engine.RunFor(0.25f);
  EXPECT_NEAR(AngleBetween(root->rotation(), eng::kIdentity), 45, 2);
  engine.RunFor(0.3f);
  EXPECT_LT(AngleBetween(root->rotation(), points[1]->rotation()), 0.01f);

  T().NextTutorial();  // rot false: back to zero over the travel's 1 s
  engine.RunFor(0.5f);
  EXPECT_NEAR(AngleBetween(root->rotation(), eng::kIdentity), 45, 2);
  engine.RunFor(0.55f);
  EXPECT_LT(AngleBetween(root->rotation(), eng::kIdentity), 0.01f);
  EXPECT_TRUE(Near(RootPosition(), kPointPositions[0]));
}

// A later trigger for the same tween and moment replaces the earlier one as a whole, so neither
// the first one's event list nor its tap takes place.
TEST_F(TutorialTest, OfTwoTriggersOnTheSameMomentOnlyTheLaterActs) {
  std::vector<std::string> ran;
  makeSteps = [&ran](const std::vector<eng::GameObject*>& p) {
    TutorialStep s = StepTo(p[0]);
    TweenEventTrigger first = Trigger(Mod::Pos, Moment::OnComplete, Anim::Tap);
    first.events = true;
    first.callbackEvent = Record(ran, "first");
    TweenEventTrigger second = Trigger(Mod::Pos, Moment::OnComplete, Anim::Hold);
    second.events = true;
    second.callbackEvent = Record(ran, "second");
    s.eventTriggers = std::vector<TweenEventTrigger>{first, second};
    return std::vector<TutorialStep>{s};
  };
  Start();
  T().NextTutorial();
  engine.RunFor(1.1f);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  EXPECT_TRUE(T()._holdSequence.IsActive());
  EXPECT_FALSE(T()._tapSequence.IsActive());
}

TEST_F(TutorialTest, ATriggerOnTheTurnOfAStepWithoutRotLogsAndLeavesTheStepUnfinished) {
  std::vector<std::string> ran;
  makeSteps = [&ran](const std::vector<eng::GameObject*>& p) {
    TutorialStep s = StepTo(p[0]);
    TweenEventTrigger before = Trigger(Mod::Pos, Moment::OnStart);
    before.events = true;
    before.callbackEvent = Record(ran, "before");
    // The step has rot false, so there is no turn to listen to. Triggers are attached in list
    // order and this one breaks that off, so `after` is not attached although it is valid.
    TweenEventTrigger onTurn = Trigger(Mod::Rot, Moment::OnComplete, Anim::Tap);
    TweenEventTrigger after = Trigger(Mod::Pos, Moment::OnComplete, Anim::Hold);
    after.events = true;
    after.callbackEvent = Record(ran, "after");
    s.eventTriggers = std::vector<TweenEventTrigger>{before, onTurn, after};
    return std::vector<TutorialStep>{s, StepTo(p[1])};
  };
  Start();
  T().NextTutorial();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Rotasyon tweener boş ve event içerisinde çağırılıyor!"));
  // The number and the save move on once the triggers are attached, so a failure among them leaves
  // both as they were.
  EXPECT_EQ(T().tutorialNumber, 0);
  EXPECT_FALSE(engine.store().HasKey(Tutorial::kSaveKey));
  engine.RunFor(1.1f);
  EXPECT_TRUE(Near(RootPosition(), kPointPositions[0]));  // the travel itself still runs
  EXPECT_EQ(ran, std::vector<std::string>{"before"});     // attached before the faulty trigger
  EXPECT_FALSE(T()._holdSequence.IsActive());
  EXPECT_FALSE(T()._tapSequence.IsActive());
}

TEST_F(TutorialTest, MoveShowsItsStepFromTheRootsOriginAndScaleZeroWithoutAdvancing) {
  Start();
  T().NextTutorial();
  engine.RunFor(1.05f);
  T().NextTutorial();
  engine.RunFor(1.05f);
  ASSERT_EQ(Saved(), 2);
  // Hidden by hand to show that Move switches the root on again itself.
  root->SetActive(false);

  T().tutorialSteps.at(2).Move();
  EXPECT_TRUE(root->activeSelf());
  EXPECT_TRUE(Near(root->localPosition(), {0, 0, 0}));
  EXPECT_EQ(HandScale(), 0);
  // Move(2) makes step 2 current without counting it as shown. NextTutorial would have left 3
  // here.
  EXPECT_EQ(T().tutorialNumber, 2);
  engine.RunFor(0.4f + 1.05f);  // grow in, then the travel
  EXPECT_EQ(HandScale(), 1);
  EXPECT_TRUE(Near(RootPosition(), kPointPositions[2]));
  EXPECT_EQ(T().tutorialNumber, 2);
  EXPECT_EQ(Saved(), 2);

  T().NextTutorial();  // the step Move made current is then shown for real
  EXPECT_EQ(Saved(), 3);
  EXPECT_FALSE(Errors());
}

TEST_F(TutorialTest, ASavedStepCountPlusOneMakesTheStepDisplayDoNothing) {
  std::vector<std::string> ran;
  makeSteps = [&ran](const std::vector<eng::GameObject*>& p) {
    TutorialStep s = StepTo(p[0]);
    TweenEventTrigger t = Trigger(Mod::Pos, Moment::OnStart, Anim::Tap);
    t.events = true;
    t.callbackEvent = Record(ran, "ran");
    s.eventTriggers = std::vector<TweenEventTrigger>{t};
    return std::vector<TutorialStep>{s};
  };
  Start();
  // Written after Start on purpose. Read during Start this value would end the tutorial; here the
  // sequencer is already running at 0 and meets it when it is about to show the step.
  engine.store().SetInt(Tutorial::kSaveKey, 2);
  T().NextTutorial();
  engine.RunFor(1.1f);
  EXPECT_TRUE(Near(RootPosition(), {0, 0, 0}));
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(T().tutorialNumber, 0);
  EXPECT_EQ(Saved(), 2);
}

TEST_F(TutorialTest, EachMomentOfTheListenedTweenRunsItsTrigger) {
  struct Case {
    TutorialStep::TweenTriggerType moment;
    // A range instead of one number because OnUpdate runs once a frame: a travel of 1 s at 60
    // frames a second gives 60 calls, one more or less at the edges.
    int atLeast, atMost;
  };
  // The travel is paused half way and played again, then runs to its end.
  const Case cases[] = {
      {Moment::OnStart, 1, 1},    {Moment::OnPlay, 2, 2},  {Moment::OnStepComplete, 1, 1}, {Moment::OnUpdate, 59, 61},
      {Moment::OnComplete, 1, 1}, {Moment::OnPause, 1, 1}, {Moment::OnRewind, 0, 0},       {Moment::OnKill, 1, 1},
  };
  // OnPlay counts twice, for the start and for the resumption after the pause. OnKill counts once
  // because a travel that has run to its end is removed, and OnRewind stays at zero as nothing
  // rewinds it.
  for (const Case& c : cases) {
    SCOPED_TRACE(TutorialStepEnums::Name(c.moment));
    std::vector<std::string> ran;
    // The builder borrows `ran` and `c` from this pass, so it has to be set anew before each
    // Start.
    makeSteps = [&ran, &c](const std::vector<eng::GameObject*>& p) {
      TutorialStep s = StepTo(p[0]);
      TweenEventTrigger t = Trigger(Mod::Pos, c.moment);
      t.events = true;
      t.callbackEvent = Record(ran, "ran");
      s.eventTriggers = std::vector<TweenEventTrigger>{t};
      return std::vector<TutorialStep>{s};
    };
    // The previous pass saved 1. Without the reset Start would resume by showing the step itself,
    // and the NextTutorial below would end the tutorial.
    engine.store().SetInt(Tutorial::kSaveKey, 0);
    Start();
    T().NextTutorial();
    engine.RunFor(0.5f);
    eng::PauseTweens(*root);
    // Time passes while the travel stands still, so these 0.2 s must add no updates; the 0.6 s
    // afterwards cover the remaining half.
    engine.RunFor(0.2f);
    eng::PlayTweens(*root);
    engine.RunFor(0.6f);
    EXPECT_GE(static_cast<int>(ran.size()), c.atLeast);
    EXPECT_LE(static_cast<int>(ran.size()), c.atMost);
  }
}

TEST_F(TutorialTest, AnEventListRunsAfterItsDelayOnlyWhenEventsIsSetAndTheListIsPresent) {
  struct Case {
    const char* name;
    bool events;
    bool present;
    bool runs;
  };
  for (const Case c : {Case{"set", true, true, true}, Case{"events clear", false, true, false},
                       Case{"list absent", true, false, false}}) {
    SCOPED_TRACE(c.name);
    std::vector<long long> frames;
    makeSteps = [&](const std::vector<eng::GameObject*>& p) {
      TutorialStep s = StepTo(p[0]);
      TweenEventTrigger t = Trigger(Mod::Pos, Moment::OnStart);
      t.delay = 0.5f;
      t.events = c.events;
      if (c.present)
        t.callbackEvent = TutorialEvent{{"mark", [this, &frames] { frames.push_back(engine.clock().frameCount()); }}};
      else
        t.callbackEvent.reset();
      s.eventTriggers = std::vector<TweenEventTrigger>{t};
      return std::vector<TutorialStep>{s};
    };
    engine.store().SetInt(Tutorial::kSaveKey, 0);
    Start();
    // Taken before the call so that the starting frame is counted: 1 frame to start plus 30 frames
    // for 0.5 s gives f0 + 31.
    const long long f0 = engine.clock().frameCount();
    T().NextTutorial();
    engine.RunFor(1);
    if (c.runs) {
      // The travel starts in the next frame; the 0.5 s wait counts from the frame after that.
      EXPECT_EQ(frames, std::vector<long long>{f0 + 31});
    } else {
      EXPECT_TRUE(frames.empty());
    }
  }
}

TEST_F(TutorialTest, AnEventActionThatFailsOrIsBoundToNothingIsLoggedAndTheRestOfTheListRuns) {
  std::vector<std::string> ran;
  makeSteps = [&ran](const std::vector<eng::GameObject*>& p) {
    TutorialStep s = StepTo(p[0]);
    TweenEventTrigger t = Trigger(Mod::Pos, Moment::OnComplete);
    t.events = true;
    // The two bad entries come first, so "Last" can run only if the exception is caught for each
    // action separately and the empty function is skipped instead of called.
    t.callbackEvent = TutorialEvent{
        {"Throws", [] { throw eng::Error("boom"); }}, {"Unbound", {}}, {"Last", [&ran] { ran.push_back("Last"); }}};
    s.eventTriggers = std::vector<TweenEventTrigger>{t};
    return std::vector<TutorialStep>{s};
  };
  Start();
  T().NextTutorial();
  engine.RunFor(1.1f);
  EXPECT_EQ(ran, std::vector<std::string>{"Last"});
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "boom"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "\"Unbound\" is bound to nothing"));
}

TEST_F(TutorialTest, AnEventListCanAdvanceTheTutorialThroughItsNextTutorialOperation) {
  // Operation is looked up inside the builder because the sequencer it binds to is created by
  // Start and does not exist before.
  makeSteps = [this](const std::vector<eng::GameObject*>& p) {
    TutorialStep s = StepTo(p[0], 0.5f);
    TweenEventTrigger t = Trigger(Mod::Pos, Moment::OnComplete, Anim::Tap);
    t.events = true;
    // The delay holds back the event list but not the gesture. The travel ends at 0.5 s and the
    // tap begins there, while NextTutorial follows at 0.75 s, between the checks at 0.7 s and 0.8
    // s.
    t.delay = 0.25f;
    t.callbackEvent = TutorialEvent{{"NextTutorial", tutorial->Operation("NextTutorial")}};
    s.eventTriggers = std::vector<TweenEventTrigger>{t};
    return std::vector<TutorialStep>{s, StepTo(p[1])};
  };
  Start();
  T().NextTutorial();
  engine.RunFor(0.7f);
  EXPECT_EQ(Saved(), 1);
  EXPECT_TRUE(T()._tapSequence.IsActive());
  engine.RunFor(0.1f);
  // The event called NextTutorial: the tap was stopped and the hand grows back in for step 1.
  EXPECT_FALSE(T()._tapSequence.IsActive());
  // The first part lets the hand grow back to full size, the second is the travel to point 1.
  engine.RunFor(0.5f + 1.05f);
  EXPECT_EQ(Saved(), 2);
  EXPECT_TRUE(Near(RootPosition(), kPointPositions[1]));
  // An unknown name gives an empty function and no exception.
  EXPECT_FALSE(T().Operation("Explode"));
}

TEST_F(TutorialTest, TheTapGestureWaitsPressesAndReleasesThenNextUpStopsIt) {
  // One loop lasts 0.4 s: 0.1 s of waiting, 0.2 s of pressing from 1 down to 0.5 and 0.1 s of
  // release. The travel ends at 1.0 s, so the loops begin at about 1.0 s and 1.4 s, and the repeat
  // count of -1 keeps them going until something stops them.
  makeSteps = [](const std::vector<eng::GameObject*>& p) {
    TutorialStep s = StepTo(p[0]);
    TweenEventTrigger t = Trigger(Mod::Pos, Moment::OnComplete, Anim::Tap);
    t.tapDelay = 0.1f;
    t.tapDuration = 0.2f;
    t.tapScale = 0.5f;
    t.tapRepeatCount = -1;
    t.tapRepeat = eng::LoopType::Restart;
    s.eventTriggers = std::vector<TweenEventTrigger>{t};
    return std::vector<TutorialStep>{s, StepTo(p[1])};
  };
  Start();
  T().NextTutorial();
  engine.RunFor(1.1f);  // travel done, inside the wait
  EXPECT_EQ(HandScale(), 1);
  engine.RunFor(0.1f);
  EXPECT_NEAR(HandScale(), 0.75f, 0.02f);
  engine.RunFor(0.1f);
  EXPECT_NEAR(HandScale(), 0.5f, 0.02f);
  engine.RunFor(0.1f);
  EXPECT_NEAR(HandScale(), 1, 0.02f);  // back to the scale it had when the tap began
  engine.RunFor(0.2f);
  EXPECT_NEAR(HandScale(), 0.75f, 0.02f);  // the second loop, 0.2 s in
  ASSERT_TRUE(T()._tapSequence.IsActive());

  T().NextTutorial();
  EXPECT_FALSE(T()._tapSequence.IsActive());
  EXPECT_NEAR(HandScale(), 0.75f, 0.02f);  // stopped where it stood
}

TEST_F(TutorialTest, TheHoldGesturePressesThrobsAndReleases) {
  // After the travel come 0.1 s of waiting and 0.2 s of pressing, so the hand is fully pressed at
  // 1.3 s. The throbs fill the next second and the release follows.
  makeSteps = [](const std::vector<eng::GameObject*>& p) {
    TutorialStep s = StepTo(p[0]);
    TweenEventTrigger t = Trigger(Mod::Pos, Moment::OnComplete, Anim::Hold);
    t.holdDelay = 0.1f;
    t.holdDuration = 0.2f;
    t.holdScale = 0.6f;
    t.holdRepeatCount = 1;
    s.eventTriggers = std::vector<TweenEventTrigger>{t};
    return std::vector<TutorialStep>{s};
  };
  Start();
  T().NextTutorial();
  engine.RunFor(1.0f + 0.3f);
  EXPECT_NEAR(HandScale(), 0.6f, 0.005f);
  // The peak of a throb lasts a single frame, so the scale is sampled after each one. Ten yoyo
  // throbs are an even number, which is why the hand ends at the pressed scale again.
  float high = 0;
  for (int i = 0; i < 60; ++i) {  // ten 0.1 s throbs, yoyo
    engine.Frame();
    high = std::max(high, HandScale());
  }
  EXPECT_NEAR(high, 0.635f, 0.003f);
  EXPECT_NEAR(HandScale(), 0.6f, 0.005f);
  engine.RunFor(0.2f);
  EXPECT_NEAR(HandScale(), 1, 1e-4);
  EXPECT_FALSE(T()._holdSequence.IsActive());  // one loop only
}

TEST_F(TutorialTest, TheSwipeGestureStrokesToPointBAndBackToPointAAndShrinksTheHandAtTheEnd) {
  // The travel ends at 1.0 s and the stroke reaches B at 1.5 s. The hand waits there until 1.7 s
  // and is back at A at 2.2 s, where it starts to shrink.
  makeSteps = [](const std::vector<eng::GameObject*>& p) {
    TutorialStep s = StepTo(p[0]);
    TweenEventTrigger t = Trigger(Mod::Pos, Moment::OnComplete, Anim::Swipe);
    t.pointA = eng::Ref<eng::GameObject>(p[0]);
    t.pointB = eng::Ref<eng::GameObject>(p[2]);
    t.swipeDuration = 0.5f;
    t.swipeBackDelay = 0.2f;
    t.swipeRepeatCount = 1;
    s.eventTriggers = std::vector<TweenEventTrigger>{t};
    return std::vector<TutorialStep>{s};
  };
  Start();
  T().NextTutorial();
  engine.RunFor(1.0f + 0.25f);
  EXPECT_TRUE(Near(RootPosition(), (kPointPositions[0] + kPointPositions[2]) * 0.5f, 0.05f));
  engine.RunFor(0.25f);
  EXPECT_TRUE(Near(RootPosition(), kPointPositions[2]));
  engine.RunFor(0.2f);
  EXPECT_TRUE(Near(RootPosition(), kPointPositions[2]));  // the delay before the stroke back
  EXPECT_NEAR(HandScale(), 1, 1e-4);                      // scaled to the scale it began with
  engine.RunFor(0.5f);
  EXPECT_TRUE(Near(RootPosition(), kPointPositions[0]));
  engine.RunFor(0.22f);
  EXPECT_NEAR(HandScale(), 0.7f, 1e-4);  // 0.3 smaller once back at A
  EXPECT_FALSE(Errors());
}

TEST_F(TutorialTest, ASwipeWithoutItsPointsIsAnErrorNamingThemAndTheStepStillAdvances) {
  makeSteps = [](const std::vector<eng::GameObject*>& p) {
    TutorialStep s = StepTo(p[0]);
    s.eventTriggers = std::vector<TweenEventTrigger>{Trigger(Mod::Pos, Moment::OnComplete, Anim::Swipe)};
    return std::vector<TutorialStep>{s};
  };
  Start();
  T().NextTutorial();
  engine.RunFor(1.1f);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "a swipe needs both pointA and pointB"));
  // The gesture fails when the travel completes, long after the step was shown and saved. A
  // trigger that cannot be attached fails earlier and holds the step back.
  EXPECT_EQ(Saved(), 1);
}

TEST_F(TutorialTest, ASequencerWithoutItsHandRefusesWithAMissingObjectError) {
  Start();
  T().handImage.Reset();
  EXPECT_THROW(T().NextTutorial(), eng::MissingObjectError);
  // The picture is referenced again below but now has no parent, so this second refusal comes from
  // the missing hand root and not from the image.
  picture->SetParent(nullptr);
  T().handImage = eng::Ref<eng::Image>(picture->GetComponent<eng::Image>());
  EXPECT_THROW(T().NextTutorial(), eng::MissingObjectError);
  // Both refusals come before anything is saved, so the step is not lost.
  EXPECT_FALSE(engine.store().HasKey(Tutorial::kSaveKey));
}

TEST_F(TutorialTest, ACopyKeepsTheSettingsAndStepsButNotTheGesturesOfTheOriginal) {
  makeSteps = [](const std::vector<eng::GameObject*>& p) {
    // The short travel lets the tap begin at about 0.1 s, so it is running when the copy is made.
    TutorialStep s = StepTo(p[0], 0.1f);
    s.eventTriggers = std::vector<TweenEventTrigger>{Trigger(Mod::Pos, Moment::OnComplete, Anim::Tap)};
    return std::vector<TutorialStep>{s};
  };
  Start();
  T().scaleDownSize = 0.5f;
  T().NextTutorial();
  engine.RunFor(0.2f);
  ASSERT_TRUE(T()._tapSequence.IsActive());
  Tutorial& copy = engine.scene().Instantiate(T());
  EXPECT_EQ(copy.scaleDownSize, 0.5f);
  ASSERT_EQ(copy.tutorialSteps.size(), 1u);
  // The copied step refers to the same scene object as the original step; the points themselves
  // are not duplicated.
  EXPECT_EQ(copy.tutorialSteps[0].point.get(), points[0]);
  EXPECT_EQ(copy.handImage.get(), T().handImage.get());
  EXPECT_FALSE(copy._tapSequence.IsActive());
  // The running tap stays with the original. If the copy shared the handle, a NextTutorial on one
  // could stop the gesture of the other.
  EXPECT_TRUE(T()._tapSequence.IsActive());
}
