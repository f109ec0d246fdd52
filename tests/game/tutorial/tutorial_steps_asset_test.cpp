/*
 * Checks how LoadTutorialSteps turns a JSON step list into an asset, and how MakeSteps turns that
 * asset into steps a running Tutorial can use. A loaded step refers to its point by index, so
 * MakeSteps needs scene objects in the same order as the asset's points, plus the Tutorial its
 * event actions are bound to. One test takes the shipped list down that whole path. The others
 * load small texts through the fixture's file, to see which values left-out fields take and which
 * message a faulty field is refused with.
 */
#include "game/tutorial/tutorial_steps_asset.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "game/scene/game_data.h"
#include "game/tutorial/tutorial.h"
#include "tests/support/data_file_test.h"

namespace {

struct TutorialStepsFile : eng::testing::DataFileTest {
  TutorialStepsFile() : DataFileTest(kTutorialStepsFile) {}
  // Gives the shared base the loader to run on its file, so that ExpectRefused needs no more than
  // a text and a message.
  void Load() const override { LoadTutorialSteps(file); }
};

// The smallest asset, with `step` and `trigger` spliced into its one step and its one trigger.
std::string Asset(const std::string& step, const std::string& trigger = "") {
  // An empty `trigger` leaves the eventTriggers key out altogether instead of writing an empty
  // list. The comma belongs to the spliced part because "point" comes before it: Asset("",
  // "\"events\": 1") gives {"point": "A", "eventTriggers": [{"events": 1}]}.
  std::string triggers = trigger.empty() ? "" : ", \"eventTriggers\": [{" + trigger + "}]";
  // A is a marker and B a plain point with a position, so one asset covers both kinds. Cases that
  // need an unknown point use a name other than these two.
  return R"({"points": [{"name": "A", "tutorialEnum": "Tap"}, {"name": "B", "position": [1, 2, 3]}],
             "steps": [{"point": "A")" +
         (step.empty() ? "" : ", " + step) + triggers + "}]}";
}

}  // namespace

TEST(TutorialStepsAsset, TheShippedStepListLoadsAndBindsItsEventsToTheSequencer) {
  const TutorialStepsAsset asset = LoadTutorialSteps(DefaultGameDataDir() / "tuning" / kTutorialStepsFile);
  ASSERT_EQ(asset.steps.size(), 3u);
  ASSERT_GE(asset.points.size(), 3u);
  // The list is dereferenced without a check, so a shipped step must have one, and an empty list
  // counts as a failure too.
  for (const auto& s : asset.steps) EXPECT_FALSE(s.step.eventTriggers->empty()) << s.step.name;

  eng::Engine engine;
  std::vector<eng::GameObject*> objects;
  // One object per point, in the order of asset.points: the index stored in a step is looked up in
  // this vector, so a different order would bind steps to the wrong objects.
  for (const auto& p : asset.points) objects.push_back(&engine.scene().CreateObject(p.name));
  // The sequencer has to exist before MakeSteps, which binds the named operations of the event
  // lists to this instance.
  Tutorial& tutorial = engine.scene().CreateObject("Tutorial").AddComponent<Tutorial>();
  const std::vector<TutorialStep> steps = asset.MakeSteps(objects, tutorial);
  ASSERT_EQ(steps.size(), 3u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].point.get(), objects[static_cast<std::size_t>(asset.steps[i].point)]);
    for (const TweenEventTrigger& t : *steps[i].eventTriggers) {
      if (t.anim == TutorialStep::Anim::Swipe) {
        // Both ends are demanded of swipes alone; the other gestures play where the hand already
        // is.
        EXPECT_TRUE(t.pointA && t.pointB);
      }
      // A name that was not bound would leave `call` empty, and the event would then do nothing
      // when its moment came.
      for (const TutorialAction& a : *t.callbackEvent) EXPECT_TRUE(a.call) << a.name;
    }
  }
  // With no objects the point indices have nothing to refer to, so the mismatch must be an error
  // and not a read past the end of the vector.
  EXPECT_THROW(asset.MakeSteps({}, tutorial), eng::Error);
}

TEST_F(TutorialStepsFile, LeftOutFieldsTakeTheDefaultsOfTheSequencer) {
  // The enum fields are written in both accepted forms, a number for anim (2 is Tap) and a name
  // for triggerType. The fields not written here are the ones whose defaults are checked below.
  Write(Asset("", R"("anim": 2, "triggerType": "OnComplete", "events": true, "callbackEvent": ["NextTutorial"])"));
  const TutorialStepsAsset asset = LoadTutorialSteps(file);
  EXPECT_EQ(asset.hand.scaleUpSize, 1);
  EXPECT_FLOAT_EQ(asset.hand.scaleDownDelay, 0.2f);
  EXPECT_TRUE(asset.hand.pointsPreview);
  EXPECT_FALSE(asset.hand.pointsGamePreview);
  ASSERT_EQ(asset.points.size(), 2u);
  EXPECT_EQ(asset.points[0].tutorialEnum, TutorialEnum::Tap);
  EXPECT_EQ(asset.points[0].pointColor, (eng::Color{0, 1, 0, 1}));
  // B names no tutorialEnum, and that stays an absent value instead of falling back to the first
  // enumerator, which keeps plain points apart from markers.
  EXPECT_FALSE(asset.points[1].tutorialEnum);
  EXPECT_EQ(asset.points[1].position, (eng::Vec3{1, 2, 3}));
  const TutorialStep& s = asset.steps.at(0).step;
  EXPECT_EQ(s.name, "Animation settings..");
  EXPECT_EQ(s.posDuration, 1);
  EXPECT_EQ(s.posEase, eng::Easing::Linear);
  EXPECT_FALSE(s.rot);
  ASSERT_EQ(s.eventTriggers->size(), 1u);
  const TweenEventTrigger& t = s.eventTriggers->front();
  EXPECT_EQ(t.anim, TutorialStep::Anim::Tap);
  EXPECT_EQ(t.triggerType, TutorialStep::TweenTriggerType::OnComplete);
  EXPECT_EQ(t.triggerMod, TutorialStep::TweenTriggerMod::Pos);
  EXPECT_FLOAT_EQ(t.tapScale, 0.7f);
  EXPECT_EQ(t.tapRepeat, eng::LoopType::Yoyo);
  // Stops the test here if the list is empty, because front() on the next line needs an entry.
  ASSERT_EQ(t.ConfiguredEventCount(), 1);
  EXPECT_EQ(t.callbackEvent->front().name, "NextTutorial");
}

TEST_F(TutorialStepsFile, RefusesAFaultyListNamingTheField) {
  // `message` is a fragment of the expected error, so several of them end in the middle of a
  // sentence, before a long list of allowed names or a range.
  struct Case {
    std::string text;
    std::string message;
  };
  // Each text has one fault, and its message gives the path to it with indices from zero: of two
  // points called A it is the second, points[1], that is reported. Whether a field is known
  // depends on where it stands, so "tutorial" is accepted at the top level and refused inside a
  // step. Numbers are fine for the enums but not for an easing curve, which must be a string.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"steps": []})", "field 'points': missing"},
      {R"({"points": [{"name": "A"}], "steps": []})", "field 'steps': must hold at least one entry"},
      {R"({"points": [{"name": "A"}, {"name": "A"}], "steps": [{"point": "A"}]})",
       "field 'points[1].name': the point \"A\" appears twice"},
      {R"({"points": [{"name": "A", "pointColor": [1, 0, 0, 1]}], "steps": [{"point": "A"}]})",
       "field 'points[0].pointColor': only a marker"},
      {R"({"points": [{"name": "A", "tutorialEnum": "Tap", "pointColor": [1, 0, 0]}], "steps": [{"point": "A"}]})",
       "field 'points[0].pointColor': expected 4 numbers"},
      {R"({"points": [{"name": "A", "position": [0, "x", 0]}], "steps": [{"point": "A"}]})",
       "field 'points[0].position[1]': expected a finite number"},
      {R"({"points": [{"name": "A", "tutorialEnum": "Drag"}], "steps": [{"point": "A"}]})",
       "field 'points[0].tutorialEnum': expected one of \"Tap\", \"Hold\", \"Swipe\" or 0..2"},
      {R"({"points": [{"name": "A"}], "steps": [{}]})", "field 'steps[0].point': missing"},
      {R"({"points": [{"name": "A"}], "steps": [{"point": "Nowhere"}]})",
       "field 'steps[0].point': names no point (\"Nowhere\")"},
      {Asset(R"("posDuration": -1)"), "field 'steps[0].posDuration': must be within 0..3600"},
      {Asset(R"("posEase": "Wobbly")"), "field 'steps[0].posEase': unknown easing curve \"Wobbly\""},
      {Asset(R"("listNumber": 2)"), "field 'steps[0].listNumber': unknown field"},
      {Asset(R"("tutorial": 1)"), "field 'steps[0].tutorial': unknown field"},
      {Asset("", R"("anim": "Drag")"),
       "field 'steps[0].eventTriggers[0].anim': expected one of \"None\", \"Hold\", \"Tap\", \"Swipe\" or 0..3"},
      {Asset("", R"("triggerType": 8)"), "field 'steps[0].eventTriggers[0].triggerType': expected one of \"OnStart\""},
      {Asset("", R"("triggerTipe": "OnStart")"), "field 'steps[0].eventTriggers[0].triggerTipe': unknown field"},
      {Asset("", R"("anim": "Swipe", "pointA": "A")"),
       "field 'steps[0].eventTriggers[0].pointB': missing (a swipe needs pointA and pointB)"},
      {Asset("", R"("pointA": "C")"), "field 'steps[0].eventTriggers[0].pointA': names no point (\"C\")"},
      {Asset("", R"("holdRepeatCount": -2)"),
       "field 'steps[0].eventTriggers[0].holdRepeatCount': must be -1 (forever)"},
      {Asset("", R"("tapRepeat": "Bounce")"),
       "field 'steps[0].eventTriggers[0].tapRepeat': expected one of \"Restart\", \"Yoyo\", \"Incremental\""},
      {Asset("", R"("callbackEvent": ["Explode"])"),
       "field 'steps[0].eventTriggers[0].callbackEvent[0]': \"Explode\" is no operation (expected NextTutorial,"},
      {Asset("", R"("events": 1)"), "field 'steps[0].eventTriggers[0].events': expected true or false"},
      {R"({"tutorial": {"scaleUpEase": 3}, "points": [{"name": "A"}], "steps": [{"point": "A"}]})",
       "field 'tutorial.scaleUpEase': expected a string"},
      {R"({"tutorial": {"scaleUpSize": 1e9}, "points": [{"name": "A"}], "steps": [{"point": "A"}]})",
       "field 'tutorial.scaleUpSize': must be within"},
  };
  for (const Case& c : cases) {
    // The texts share one loop, so a failure would not otherwise show which of them caused it.
    SCOPED_TRACE(c.text);
    ExpectRefused(c.text, c.message);
  }
  // A missing file has no text to write, so this case calls the loader directly with a path that
  // does not exist.
  EXPECT_NE(
      eng::testing::DataErrorOf([] { LoadTutorialSteps("/nonexistent/TutorialSteps.json"); }).find("file not found"),
      std::string::npos);
}
