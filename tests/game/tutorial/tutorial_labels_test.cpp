/*
 * Checks the descriptive texts, default values and flag toggles of tutorial steps and their
 * triggers. Small builders fill in the fields, and the label and colour methods are then read
 * straight from the objects; no frame is run, so the results depend on the current fields alone.
 * The step label and colour tests share a fixture with a live scene object, because a step takes
 * its name and colour from the object it points at. The trigger tests need no engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "game/tutorial/tutorial_points.h"
#include "game/tutorial/tutorial_step.h"
#include "game/tutorial/tween_event_trigger.h"

namespace {

using Mod = TutorialStep::TweenTriggerMod;
using Moment = TutorialStep::TweenTriggerType;
using Anim = TutorialStep::Anim;

// The entries are identical and their callable is empty, since the labels only count them.
// Entries(0) is a list that is present but empty, unlike the reset one tested below.
TutorialEvent Entries(int n) { return TutorialEvent(static_cast<std::size_t>(n), TutorialAction{"NextTutorial", {}}); }

// The events flag and the number of entries are set separately, so a test can have entries
// configured while the flag is off.
TweenEventTrigger Trigger(Mod mod, Moment moment, Anim anim, bool events = false, int entries = 0) {
  TweenEventTrigger t;
  t.triggerMod = mod;
  t.triggerType = moment;
  t.anim = anim;
  t.events = events;
  t.callbackEvent = Entries(entries);
  return t;
}

}  // namespace

TEST(TweenEventTrigger, LabelNamesTheModMomentAndGestureAndCountsConfiguredEntries) {
  // Without entries the label stops after the gesture and keeps its trailing space.
  EXPECT_EQ(TweenEventTrigger().GetLabelName(), "Pos - OnStart - None ");
  EXPECT_EQ(Trigger(Mod::Pos, Moment::OnComplete, Anim::Tap).GetLabelName(), "Pos - OnComplete - Tap ");
  // The two entries are counted although events is false; ButtonName, by contrast, leaves out the
  // entries of a trigger whose flag is off.
  EXPECT_EQ(Trigger(Mod::Rot, Moment::OnStepComplete, Anim::Swipe, false, 2).GetLabelName(),
            "Rot - OnStepComplete - Swipe - 2 event");
  TweenEventTrigger absent = Trigger(Mod::Pos, Moment::OnKill, Anim::Hold);
  // A missing list reads like an empty one: no count and no failure.
  absent.callbackEvent.reset();
  EXPECT_EQ(absent.GetLabelName(), "Pos - OnKill - Hold ");
  EXPECT_EQ(TutorialStepEnums::Name(static_cast<Anim>(7)), "7");  // a value outside the enumeration
}

TEST(TweenEventTrigger, DefaultsAndInspectorCommands) {
  TweenEventTrigger t;
  EXPECT_EQ(t.holdRepeatCount, -1);
  EXPECT_EQ(t.holdRepeat, eng::LoopType::Yoyo);
  EXPECT_FLOAT_EQ(t.holdDelay, 0.25f);
  EXPECT_FLOAT_EQ(t.swipeDuration, 0.75f);
  EXPECT_FLOAT_EQ(t.swipeBackDelay, 0.2f);
  EXPECT_FALSE(t.IsHoldOrTap());
  for (const Anim a : {Anim::Hold, Anim::Tap}) {
    t.anim = a;
    EXPECT_TRUE(t.IsHoldOrTap());
  }
  t.anim = Anim::Swipe;
  EXPECT_FALSE(t.IsHoldOrTap());
  // AddEvent flips the flag instead of setting it, so a second call switches it off again.
  t.AddEvent();
  EXPECT_TRUE(t.events);
  t.AddEvent();
  EXPECT_FALSE(t.events);
  t.ClearEvent();
  EXPECT_TRUE(t.events);
}

// The engine must stay declared above the marker, because members are initialized in declaration
// order and the marker is created in the engine's scene.
class TutorialStepLabel : public ::testing::Test {
 protected:
  TutorialStep Step(std::vector<TweenEventTrigger> triggers = {}) {
    TutorialStep s;
    s.point = eng::Ref<eng::GameObject>(marker);
    s.eventTriggers = std::move(triggers);
    return s;
  }

  eng::Engine engine;
  eng::GameObject& marker = engine.scene().CreateObject("TapPoint");
};

TEST_F(TutorialStepLabel, DescribesTheStepInWords) {
  // The text for a step left at its default duration of 1 s. Most cases below append to it, so a
  // change of wording needs an edit here and in the two turn cases.
  const std::string travel = "'TapPoint' objesinin \n pozisyonuna 1 sn de git.";
  // Each number differs from the others, so a delay printed in place of a duration, or a turn
  // value in place of a move value, would change the text.
  TutorialStep delays = Step();
  delays.posDelay = true;
  delays.posDelayDuration = 0.5f;
  delays.posDuration = 0.75f;
  delays.rot = true;
  delays.rotDelay = true;
  delays.rotDelayDuration = 0.25f;
  delays.rotDuration = 2;
  TutorialStep turnOnly = Step();
  turnOnly.rot = true;

  struct Case {
    const char* name;
    TutorialStep step;
    std::string label;
  };
  // A single trigger is described by moment, gesture and events, with the "On" of the moment
  // dropped. Two triggers are only counted. A single trigger with no gesture and events off adds
  // nothing, even with three entries configured.
  const std::vector<Case> cases{
      {"no trigger", Step(), travel},
      {"delays and turn", delays,
       "'TapPoint' objesinin \n pozisyonuna 0.5 sn delay ile 0.75 sn de \n ve rotasyonuna 0.25 sn delay ile 2 sn de "
       "git."},
      {"turn without delay", turnOnly, "'TapPoint' objesinin \n pozisyonuna 1 sn de \n ve rotasyonuna 1 sn de git."},
      {"two triggers",
       Step({Trigger(Mod::Pos, Moment::OnStart, Anim::None), Trigger(Mod::Pos, Moment::OnStart, Anim::None)}),
       travel + "\n2 event sekans çalıştır."},
      {"one idle trigger", Step({Trigger(Mod::Pos, Moment::OnComplete, Anim::None, false, 3)}), travel},
      {"gesture only", Step({Trigger(Mod::Pos, Moment::OnComplete, Anim::Tap)}),
       travel + " \nPos(Complete) içinde Tap anim çalıştır."},
      {"gesture and events", Step({Trigger(Mod::Rot, Moment::OnStepComplete, Anim::Hold, true, 2)}),
       travel + " \nRot(StepComplete) içinde Hold anim ve 2 event çalıştır."},
      {"events only", Step({Trigger(Mod::Pos, Moment::OnKill, Anim::None, true, 1)}),
       travel + " \nPos(Kill) içinde 1 event çalıştır."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.step.ButtonName(), c.label) << c.name;

  // A step without a point, or without a trigger list, returns an error text in place of the
  // label, so callers need no check of their own.
  TutorialStep noPoint = Step();
  noPoint.point.Reset();
  EXPECT_EQ(noPoint.ButtonName(), "Error: point object boş!");
  TutorialStep noTriggers = Step();
  noTriggers.eventTriggers.reset();
  EXPECT_EQ(noTriggers.ButtonName(), "Error: eventTriggers object boş!");
  EXPECT_EQ(TutorialStep().name, "Animation settings..");
}

TEST_F(TutorialStepLabel, ButtonColourIsTheMarkersColourOrRed) {
  const eng::Color red{1, 0, 0, 1};
  TutorialStep s = Step();
  EXPECT_EQ(s.GetButtonColor(), red);  // a point that is no marker
  // The same step now gives another colour: it is looked up at each call, not stored when the step
  // is made.
  marker.AddComponent<TutorialPoints>().pointColor = {0.2f, 0.4f, 0.6f, 1};
  EXPECT_EQ(s.GetButtonColor(), (eng::Color{0.2f, 0.4f, 0.6f, 1}));
  // The marker still exists, but the step no longer refers to it, so the colour falls back to red.
  s.point.Reset();
  EXPECT_EQ(s.GetButtonColor(), red);
}

TEST(TutorialStep, InspectorTogglesFlipTheirFlags) {
  TutorialStep s;
  s.posDelayDuration = 2;
  // Switching the delay on also resets its length, here from 2 to 0, so the length has to be set
  // afterwards.
  s.PosDelayOn();
  EXPECT_TRUE(s.posDelay);
  EXPECT_EQ(s.posDelayDuration, 0);
  s.PosDelayOff();
  EXPECT_FALSE(s.posDelay);

  // Set beforehand to show that switching rotation on clears an older rotation delay flag.
  s.rotDelay = true;
  s.RotOn();
  EXPECT_TRUE(s.rot);
  EXPECT_FALSE(s.rotDelay);
  s.rotDelayDuration = 3;
  s.RotDelayOn();
  EXPECT_TRUE(s.rotDelay);
  EXPECT_EQ(s.rotDelayDuration, 0);
  s.RotDelayOff();
  EXPECT_FALSE(s.rotDelay);
  s.RotOff();
  EXPECT_FALSE(s.rot);
  s.RotDelayOff();  // only while rot is set
  EXPECT_FALSE(s.rotDelay);
}
