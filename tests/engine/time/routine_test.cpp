/*
 * Runs a real Engine frame by frame and checks in which frame coroutine routines and delayed calls
 * step. Components note entries of the form name@frame, with the number from the current engine's
 * clock. Starting a routine runs it at once up to its first wait; later steps come from inside
 * engine.Frames, after the frame's updates. The tests run more frames than the last step needs, so
 * a step too many would show in the log.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"

using namespace eng;

namespace {
struct Host : Component {
  std::vector<std::string> log;
  RoutineHandle handle;
  void Mark(const std::string& s) { log.push_back(s + "@" + std::to_string(Engine::Current().clock().frameCount())); }

  Routine Waits(float seconds) {
    Mark("begin");
    co_await WaitSeconds{seconds};
    Mark("after");
  }
  Routine StopsItself() {
    Mark("step1");
    // This wait has to come before the stop: StartRoutine runs the first step before it returns,
    // and only then does the test set handle.
    co_await NextFrame{};
    // A coroutine gives up control only where it awaits or ends, so the stop cannot cut this step
    // short; it takes hold at the next co_await.
    StopRoutine(handle);
    Mark("rest of step runs");
    co_await NextFrame{};
    Mark("never");
  }
  Routine Child() {
    Mark("child");
    co_await NextFrame{};
    Mark("child done");
  }
  Routine Parent() {
    // Child's first step runs within this same step, and Parent goes on in the frame in which
    // Child ends, with no frame lost between.
    co_await Child();
    Mark("parent after child");
  }
  Routine Throws() {
    // Puts the throw in a later frame's step, not inside StartRoutine.
    co_await NextFrame{};
    throw Error("boom");
  }
};
}  // namespace

// The resume frame is seconds * 60 / timeScale, so 1 s at half speed gives 120; a wait of 0 still
// ends only in frame 1.
TEST(Routine, WaitsCountScaledFramesAfterTheyBegin) {
  struct Case {
    float seconds;
    float timeScale;
    long long resumeFrame;
  };
  // Started in frame 0 (before any frame ran); frame n has run n steps of 1/60 s.
  for (Case c : {Case{0.0f, 1, 1}, Case{1.0f, 1, 60}, Case{0.5f, 1, 30}, Case{1.0f, 0.5f, 120}}) {
    Engine engine;
    engine.clock().SetTimeScale(c.timeScale);
    auto& h = engine.scene().CreateObject("h").AddComponent<Host>();
    h.StartRoutine(h.Waits(c.seconds));
    EXPECT_EQ(h.log, (std::vector<std::string>{"begin@0"}));  // runs at once to its first wait
    engine.Frames(200);
    ASSERT_EQ(h.log.size(), 2u);
    EXPECT_EQ(h.log[1], "after@" + std::to_string(c.resumeFrame)) << c.seconds << " at scale " << c.timeScale;
  }
}

TEST(Routine, StoppingFromInsideItsStepFinishesTheStepAndNeverResumes) {
  Engine engine;
  auto& h = engine.scene().CreateObject("h").AddComponent<Host>();
  h.handle = h.StartRoutine(h.StopsItself());
  RoutineHandle copy = h.handle;
  engine.Frames(5);
  EXPECT_EQ(h.log, (std::vector<std::string>{"step1@0", "rest of step runs@1"}));
  EXPECT_FALSE(h.IsRunning(copy));
}

TEST(Routine, AwaitingAnotherRoutineRunsItToItsEnd) {
  Engine engine;
  auto& h = engine.scene().CreateObject("h").AddComponent<Host>();
  h.StartRoutine(h.Parent());
  engine.Frames(3);
  EXPECT_EQ(h.log, (std::vector<std::string>{"child@0", "child done@1", "parent after child@1"}));
  EXPECT_EQ(engine.routines().Count(), 0);
}

TEST(Routine, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
  LogCapture log;
  Engine engine;
  auto& h = engine.scene().CreateObject("Host").AddComponent<Host>();
  h.StartRoutine(h.Throws());
  h.StartRoutine(h.Waits(0.1f));
  engine.Frames(10);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "routine of 'Host'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  // rfind from 0 can match only at the start, so the entry must begin with "after"; 0.1 s is over
  // around frame 6.
  EXPECT_EQ(h.log.back().rfind("after", 0), 0u);
}

TEST(DelayedCall, RunsAfterItsTimeAndIsCancelledWithItsOwner) {
  Engine engine;
  auto& h = engine.scene().CreateObject("h").AddComponent<Host>();
  auto& other = engine.scene().CreateObject("o").AddComponent<Host>();
  std::vector<std::string> otherCalls;  // outside the component, which is gone by the end
  h.Invoke([&] { h.Mark("called"); }, 1.0f);
  other.Invoke([&] { otherCalls.push_back("called"); }, 1.0f);
  auto cancelled = h.Invoke([&] { h.Mark("cancelled"); }, 0.5f);
  // Due at frame 30 of the 100 run below, so the cancel alone keeps it out of the log.
  h.CancelInvoke(cancelled);
  engine.scene().Destroy(other.gameObject());
  engine.Frames(100);
  EXPECT_EQ(h.log, (std::vector<std::string>{"called@60"}));
  EXPECT_TRUE(otherCalls.empty());
}

namespace {
// Notes each frame its routine and its repeating call run, in a log that outlives it.
struct Ticker : Component {
  std::vector<std::string>* out = nullptr;
  void Note(const std::string& s) { out->push_back(s + "@" + std::to_string(Engine::Current().clock().frameCount())); }
  Routine Ticks() {
    for (;;) {
      co_await NextFrame{};
      Note("routine");
    }
  }
  void Call() {
    Note("call");
    // A delay of 0 comes due in the next frame; if it ran in the same one, this would repeat
    // without end.
    Invoke(&Ticker::Call, 0);
  }
};
// In frame `at` it destroys `victim` (the component alone), from an update: before the frame's
// routines and calls step.
struct Destroyer : Component {
  Ref<Component> victim;
  long long at = 0;
  void Update() override {
    if (Engine::Current().clock().frameCount() == at)
      if (Component* v = victim.get()) scene().Destroy(*v);
  }
};
}  // namespace

TEST(Routine, ADestroyedComponentsRoutinesAndCallsStopInTheFrameItIsDestroyed) {
  Engine engine;
  std::vector<std::string> log;
  GameObject& o = engine.scene().CreateObject("o");
  auto& ticker = o.AddComponent<Ticker>();
  ticker.out = &log;
  ticker.StartRoutine(ticker.Ticks());
  ticker.Invoke(&Ticker::Call, 0);
  auto& destroyer = engine.scene().CreateObject("d").AddComponent<Destroyer>();
  destroyer.victim = Ref<Component>(ticker);
  destroyer.at = 2;
  engine.Frames(4);
  // Frame 2's update destroyed it: neither steps in frame 2, though it goes only at the frame's end.
  EXPECT_EQ(log, (std::vector<std::string>{"routine@1", "call@1"}));
  EXPECT_EQ(o.GetComponent<Ticker>(), nullptr);
  EXPECT_EQ(engine.scene().ObjectCount(), 2) << "its object stays";
}

TEST(Clock, UnscaledTimeIgnoresTheTimeScaleAndLongStallsAreCapped) {
  Engine engine;
  // Scaled time stands still at 0, so the scaled call never comes due, while the unscaled one does
  // after 0.5 * 60 = 30 frames.
  engine.clock().SetTimeScale(0);
  auto& h = engine.scene().CreateObject("h").AddComponent<Host>();
  h.Invoke([&] { h.Mark("unscaled"); }, 0.5f, /*unscaled=*/true);
  h.Invoke([&] { h.Mark("scaled"); }, 0.5f);
  engine.Frames(40);
  EXPECT_EQ(h.log, (std::vector<std::string>{"unscaled@30"}));
  EXPECT_EQ(engine.clock().time(), 0.0);
  engine.Frame(5.0f);
  EXPECT_FLOAT_EQ(engine.clock().unscaledDeltaTime(), engine.clock().maxDeltaTime);
}
