/*
 * Checks how a Sequence places tweens, pauses and callbacks on one timeline and plays them as a
 * single tween. Items are added before the sequence starts; it then owns its nested tweens and
 * decides when they start, loop and end. The tests note frame numbers or positions and compare
 * them with times worked out at 1/60 s per frame. Others cover ownership, refused tweens, a
 * destroyed target and sequences inside sequences.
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

long long FrameNow() { return Engine::Current().clock().frameCount(); }

struct SequenceTest : ::testing::Test {
  Engine engine;
  GameObject& go = engine.scene().CreateObject("seq");
};

}  // namespace

TEST_F(SequenceTest, AppendedItemsRunOneAfterAnotherAndAJoinedOneWithTheItemBefore) {
  long long joinedDone = -1, done = -1;
  Sequence s = Sequence::Create();
  s.Append(TweenPositionX(go, 1, 1.0f).SetEase(Easing::Linear));
  s.Join(TweenPositionY(go, 1, 0.5f).SetEase(Easing::Linear).OnComplete([&] { joinedDone = FrameNow(); }));
  s.Append(TweenPositionZ(go, 1, 1.0f).SetEase(Easing::Linear));
  s.OnComplete([&] { done = FrameNow(); });
  // The joined tween starts with the first item and ends before it, so it adds no length: 1 + 1 s
  // makes 2 s, or frame 120.
  EXPECT_EQ(s.Duration(), 2.0f);

  engine.Frames(15);
  EXPECT_NEAR(go.position().x, 0.25f, 1e-3);
  EXPECT_NEAR(go.position().y, 0.5f, 1e-3);
  EXPECT_EQ(go.position().z, 0);
  engine.Frames(75);  // 1.5 s
  EXPECT_EQ(go.position().x, 1);
  EXPECT_EQ(go.position().y, 1);
  EXPECT_NEAR(go.position().z, 0.5f, 1e-3);
  engine.Frames(40);
  EXPECT_EQ(joinedDone, 30);
  EXPECT_EQ(done, 120);
  EXPECT_EQ(go.position(), Vec3(1, 1, 1));
}

TEST_F(SequenceTest, InsertIntervalsAndCallbacksLandAtTheirTimes) {
  std::vector<std::string> log;
  // Captures the log by reference but the text by value, because the parameter is gone by the time
  // the callback runs.
  auto at = [&](std::string what) { return [&log, what] { log.push_back(what + "@" + std::to_string(FrameNow())); }; };
  Sequence s = Sequence::Create();
  s.AppendCallback(at("first"));                                      // 0
  s.Append(TweenScale(go, 2.0f, 0.5f).OnStart(at("scale")));          // 0 - 0.5
  s.AppendInterval(0.25f);                                            // 0.5 - 0.75
  s.AppendCallback(at("after wait"));                                 // 0.75
  s.Insert(0.25f, TweenPositionX(go, 1, 0.25f).SetDelay(0.25f).OnStart(at("inserted")));  // 0.5 - 0.75
  s.InsertCallback(1.0f, at("last"));                                 // 1.0
  s.PrependInterval(0.5f);                                            // everything half a second later
  s.OnComplete(at("done"));
  engine.Frames(120);
  // The prepended half second shifts the inserted tween too: 0.5 + 0.25 + its delay of 0.25 makes
  // 1.0 s, frame 60. The sequence ends with its last callback at 1.5 s, so done shares frame 90
  // with it and comes after.
  EXPECT_EQ(log, (std::vector<std::string>{"first@30", "scale@30", "inserted@60", "after wait@75", "last@90",
                                           "done@90"}));
}

TEST_F(SequenceTest, RestartLoopsSendNestedTweensBackAndYoyoLoopsPlayThemBackwards) {
  struct Case {
    LoopType type;
    float at90;
    float atEnd;
  };
  for (Case c : {Case{LoopType::Restart, 1.5f, 2}, Case{LoopType::Yoyo, 1.5f, 1}, Case{LoopType::Incremental, 2.5f, 3}}) {
    Engine e;
    GameObject& o = e.scene().CreateObject("o");
    int steps = 0;
    Sequence s = Sequence::Create();
    s.Append(TweenPositionX(o, 2, 1.0f).SetEase(Easing::Linear));
    s.Insert(0, TweenPositionY(o, 5, 0.5f).SetEase(Easing::Linear));
    // Moved after the tween was appended: the start is read when the sequence plays, so x runs
    // from 1 to 2 and not from 0.
    o.SetPosition({1, 0, 0});
    s.SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
    e.Frames(75);
    // At frame 75 the second loop is a quarter of a second in. Restart is at 1.25, Yoyo has come
    // down from 2 to 1.75, and Incremental, which goes on from 2, is at 2.25.
    EXPECT_NEAR(o.position().x, c.type == LoopType::Yoyo ? 1.75f : c.at90 - 0.25f, 1e-3) << int(c.type);
    e.Frames(15);
    EXPECT_NEAR(o.position().x, c.at90, 1e-3) << int(c.type);
    EXPECT_EQ(o.position().y, c.type == LoopType::Incremental ? 10 : 5) << int(c.type);
    e.Frames(40);
    EXPECT_EQ(o.position().x, c.atEnd) << int(c.type);
    EXPECT_EQ(steps, 2);
  }
}

TEST_F(SequenceTest, NestedCallbacksRunEachTimeTheSequencePlaysThem) {
  int starts = 0, plays = 0, completes = 0, sequenceCompletes = 0;
  Sequence s = Sequence::Create();
  s.Append(TweenScale(go, 2.0f, 0.25f)
               .OnStart([&] { ++starts; })
               .OnPlay([&] { ++plays; })
               .OnComplete([&] { ++completes; }));
  s.AppendInterval(0.25f);
  s.SetLoops(3).OnComplete([&] { ++sequenceCompletes; });
  engine.Frames(100);
  // OnStart runs once in the tween's whole life, while OnPlay and OnComplete come once in each of
  // the three loops.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(plays, 3);
  EXPECT_EQ(completes, 3);
  EXPECT_EQ(sequenceCompletes, 1);
}

TEST_F(SequenceTest, OwnsItsTweens) {
  Tween nested = TweenPositionX(go, 5, 1.0f);
  Sequence s = Sequence::Create();
  s.Append(nested);
  EXPECT_EQ(engine.Get<TweenSystem>().Count(), 1);  // the sequence only
  EXPECT_EQ(KillTweens(go), 0);                     // nested tweens are the sequence's
  nested.Kill();                                    // and controlled through it
  EXPECT_TRUE(nested.IsActive());
  engine.Frames(10);
  EXPECT_GT(go.position().x, 0);

  int nestedKills = 0;
  nested.OnKill([&] { ++nestedKills; });
  s.Kill();
  EXPECT_FALSE(nested.IsActive());
  EXPECT_EQ(nestedKills, 1);

  // A sequence given a target is found by it.
  Sequence t = Sequence::Create();
  t.Append(TweenScale(go, 2.0f, 1.0f)).SetTarget(go);
  EXPECT_EQ(KillTweens(go), 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(SequenceTest, RefusesTweensThatCannotJoin) {
  Tween running = TweenPositionX(go, 5, 1.0f);
  // One frame makes the tween start, which is what bars it from joining a sequence.
  engine.Frame();
  Sequence s = Sequence::Create();
  EXPECT_THROW(s.Append(running), Error);       // already started
  EXPECT_THROW(s.Append(Tween{}), Error);        // empty
  Tween fresh = TweenScale(go, 2.0f, 1.0f);
  s.Append(fresh);
  Sequence other = Sequence::Create();
  EXPECT_THROW(other.Append(fresh), Error);      // already in a sequence
  EXPECT_THROW(s.Append(s), Error);              // itself
  // The same holds for the sequence itself: once it has played a frame, it takes no more items.
  engine.Frame();
  EXPECT_THROW(s.Append(TweenScale(go, 1.0f, 1.0f)), Error);  // the sequence has started
}

TEST_F(SequenceTest, EndsWhenANestedTweensTargetIsDestroyed) {
  GameObject& gift = engine.scene().CreateObject("gift");
  int killed = 0, completed = 0;
  Sequence s = Sequence::Create();
  s.Append(TweenLocalRotation(gift, Vec3{0, 360, 0}, 2.0f).SetRelative().SetEase(Easing::Linear));
  // With endless loops it cannot finish by itself, so the destroyed target is what ends it, and
  // that counts as a kill, not as a completion.
  s.SetLoops(-1).OnKill([&] { ++killed; }).OnComplete([&] { ++completed; });
  engine.Frames(30);
  engine.scene().Destroy(gift);
  engine.Frames(30);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(completed, 0);
}

TEST_F(SequenceTest, NestedSequencesAndCallbackOnlySequences) {
  long long fired = -1;
  Sequence callbacks = Sequence::Create();
  callbacks.AppendCallback([&] { fired = FrameNow(); });

  Sequence inner = Sequence::Create();
  inner.Append(TweenPositionX(go, 1, 0.5f).SetEase(Easing::Linear));
  inner.Append(TweenPositionX(go, 0, 0.5f).SetEase(Easing::Linear));
  Sequence outer = Sequence::Create();
  // One loop is 0.5 + 1.0 s and two make 3 s. The second runs backwards, so at 2.0 s the timeline
  // stands at 1.0 s, which is 0.5 s into inner, where x is 1.
  outer.AppendInterval(0.5f).Append(inner).SetLoops(2, LoopType::Yoyo);
  engine.Frames(1);
  // A sequence of callbacks alone has no length, so it does its work in the first frame.
  EXPECT_EQ(fired, 1);
  engine.Frames(44);  // 0.75 s: a quarter into the inner sequence
  EXPECT_NEAR(go.position().x, 0.5f, 1e-3);
  engine.Frames(30);  // 1.25 s: three quarters into the inner sequence
  EXPECT_NEAR(go.position().x, 0.5f, 1e-3);
  engine.Frames(45);  // 2.0 s: half a second into the backward loop, the inner sequence at its middle again
  EXPECT_NEAR(go.position().x, 1.0f, 1e-3);
  engine.Frames(15);  // 2.25 s: a quarter into the inner sequence, played backwards
  EXPECT_NEAR(go.position().x, 0.5f, 1e-3);
  EXPECT_TRUE(outer.IsActive());
  engine.Frames(45);  // 3.0 s
  EXPECT_FALSE(outer.IsActive());
  EXPECT_EQ(go.position().x, 0);
}
