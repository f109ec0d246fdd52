/*
 * Runs an animator's state machine on a real Engine frame by frame and reads back its state, time
 * and parameters. A small chest machine serves most of the tests, and engines are built fresh so
 * no state carries over. Durations are checked by counting frames of 1/60 s, and the blend shape
 * test follows a track from the animator into a mesh renderer on the same object.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"

using namespace eng;

namespace {
// Idle -(Open)-> Opening (0.5 s) -> Opened; any state -(Reset)-> Idle.
Animator& Chest(Engine& engine) {
  auto& a = engine.scene().CreateObject("chest").AddComponent<Animator>();
  // Idle is added first, and the tests rely on it being both the starting state and the one Rebind
  // returns to.
  a.AddState("Idle", 1, true);
  a.AddState("Opening", 0.5f);
  a.AddState("Opened", 1, true);
  a.AddTransition("Idle", "Opening").trigger = "Open";
  // With neither a trigger nor a bool set, this transition is taken once Opening has run its 0.5
  // s.
  a.AddTransition("Opening", "Opened");
  a.AddTransition("", "Idle").trigger = "Reset";
  return a;
}

// The frame (counted from now) in which the animator first reports `state`.
int FramesUntil(Engine& engine, Animator& a, const std::string& state, int limit = 1000) {
  // A frame runs before the state is read, so a found state answers at least 1; -1 means the limit
  // ran out.
  for (int i = 1; i <= limit; ++i) {
    engine.Frame();
    if (a.currentState() == state) return i;
  }
  return -1;
}
}  // namespace

TEST(Animator, TriggerStartsTheTransitionAndTheStateEndsOnTime) {
  Engine engine;
  Animator& a = Chest(engine);
  EXPECT_EQ(a.currentState(), "Idle");
  engine.Frames(10);
  EXPECT_EQ(a.currentState(), "Idle");
  a.SetTrigger("Open");
  engine.Frame();
  EXPECT_EQ(a.currentState(), "Opening");
  EXPECT_FALSE(a.GetTrigger("Open"));  // used up
  EXPECT_EQ(a.normalizedTime(), 0);    // entered this frame: time counts from the next
  // 0.5 s at speed 1 is 30 frames of 1/60 s.
  EXPECT_EQ(FramesUntil(engine, a, "Opened"), 30);
}

TEST(Animator, PlaybackSpeedScalesTheStateDuration) {
  struct Case {
    float speed;
    int frames;
  };
  // The count is 30 / speed, so the last case gives 30 * 1.4 / 1.5 = 28. Rounding in the summed
  // time must not push the end to frame 29.
  for (Case c : {Case{1, 30}, Case{2, 15}, Case{0.5f, 60}, Case{1.5f / 1.4f, 28}}) {
    Engine engine;
    Animator& a = Chest(engine);
    a.speed = c.speed;
    a.Play("Opening");
    EXPECT_EQ(FramesUntil(engine, a, "Opened"), c.frames) << c.speed;
  }
}

TEST(Animator, SpeedZeroFreezesAndTriggersWaitUntilUsedOrReset) {
  Engine engine;
  Animator& a = Chest(engine);
  a.Play("Opening");
  a.speed = 0;
  engine.Frames(100);
  EXPECT_EQ(a.currentState(), "Opening");
  EXPECT_EQ(a.normalizedTime(), 0);

  // A trigger with no transition out of the current state stays set.
  a.speed = 1;
  a.Play("Opened");
  a.SetTrigger("Open");
  engine.Frames(5);
  EXPECT_TRUE(a.GetTrigger("Open"));
  a.ResetTrigger("Open");
  // The reset has to come before this: with Open still set, Idle would leave for Opening on the
  // next frame.
  a.Play("Idle");
  engine.Frames(5);
  EXPECT_EQ(a.currentState(), "Idle");
}

TEST(Animator, AnyStateTransitionAndRebindReturnToTheDefault) {
  Engine engine;
  Animator& a = Chest(engine);
  a.Play("Opened");
  a.SetTrigger("Reset");
  engine.Frame();
  EXPECT_EQ(a.currentState(), "Idle");

  a.Play("Opening", 0.5f);
  a.SetBool("lit", true);
  a.SetTrigger("Open");
  a.Rebind();
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_EQ(a.normalizedTime(), 0);
  EXPECT_FALSE(a.GetTrigger("Open"));
  EXPECT_FALSE(a.GetBool("lit"));
}

TEST(Animator, BoolConditionsAndLoopingTime) {
  Engine engine;
  auto& a = engine.scene().CreateObject("a").AddComponent<Animator>();
  a.AddState("Walk", 0.5f, true);
  a.AddState("Run", 1, true);
  auto& t = a.AddTransition("Walk", "Run");
  t.boolName = "fast";
  // 45 frames are 0.75 s, or 1.5 rounds of a 0.5 s state. Passing the end does not leave Walk,
  // because its transition waits for the bool.
  engine.Frames(45);
  EXPECT_EQ(a.currentState(), "Walk");
  EXPECT_NEAR(a.normalizedTime(), 1.5f, 1e-4f);  // looping states count on
  a.SetBool("fast", true);
  engine.Frame();
  EXPECT_EQ(a.currentState(), "Run");
}

TEST(Animator, UnknownStatesAreErrors) {
  Engine engine;
  Animator& a = Chest(engine);
  EXPECT_THROW(a.Play("Flying"), Error);
  EXPECT_THROW(a.AddTransition("Idle", "Flying"), Error);
  EXPECT_THROW(a.AddState("Idle"), Error);
  EXPECT_EQ(a.currentState(), "Idle");
}

TEST(Animator, BlendShapeTrackGrowsTheSurfaceOverTheState) {
  Engine engine;
  auto& spiral = engine.scene().CreateObject("spiral");
  auto mesh = std::make_shared<Mesh>("spiral");
  mesh->vertices = {{0, 0, 0}};
  mesh->AddBlendShape("grow", {{0, 1, 0}});
  auto& smr = spiral.AddComponent<SkinnedMeshRenderer>(mesh, nullptr);
  auto& a = spiral.AddComponent<Animator>();
  // The weight of shape 0 runs from 0 to 100 over 1 s, so 30 frames bring it to 50.
  a.AddState("Grow", 1).tracks.push_back({AnimatorTrack::Kind::BlendShape, "", 0, {0, 0, 0}, {100, 0, 0}});
  a.Play("Grow");
  engine.Frames(30);
  EXPECT_NEAR(smr.GetBlendShapeWeight(0), 50, 1e-3f);
  engine.Frames(60);
  EXPECT_EQ(smr.GetBlendShapeWeight(0), 100);  // held at the end

  a.AddState("Lid", 1).tracks.push_back({AnimatorTrack::Kind::LocalEulerAngles, "missing", 0, {}, {}});
  // Adding a track with a missing target is accepted; the error comes when the state is played.
  EXPECT_THROW(a.Play("Lid"), MissingObjectError);
}
