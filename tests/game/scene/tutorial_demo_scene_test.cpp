/*
 * Plays the three-step tutorial demo through its on-screen control and follows its progress
 * through the number kept in the engine's store. That number rises with the steps and becomes -1
 * when the tutorial is over. The fixture loads the scene for the tests that play it, while the
 * missing-data test calls the build function itself on an empty scene.
 */
#include "game/scene/tutorial_demo_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_node.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_points.h"
#include "tests/support/temp_dir.h"

namespace {

struct TutorialDemoScene : ::testing::Test {
  TutorialDemoScene() {
    engine.RegisterScene("tutorial", BuildTutorialDemoScene);
    engine.LoadSceneNow("tutorial");
  }

  // Presses and releases the NextTutorial control through the pointer, as a finger would.
  void PressNext() {
    // A failed assertion here leaves only this helper; the calling test carries on.
    eng::GameObject* next = engine.scene().FindByName("NextTutorial");
    ASSERT_NE(next, nullptr);
    const eng::Rect r = next->RequireComponent<eng::RectNode>().screenRect();
    const eng::Vec2 centre = (r.min + r.max) * 0.5f;
    engine.input().FeedPointerDown(centre);
    engine.Frame();
    engine.input().FeedPointerUp(centre);
    engine.Frame();
  }
  // A missing key also reads as 0, so a test that must tell a fresh install apart asks HasKey
  // instead.
  int Saved() { return engine.store().GetInt(Tutorial::kSaveKey, 0); }

  eng::LogCapture log;
  eng::Engine engine;
};

}  // namespace

TEST_F(TutorialDemoScene, PlaysTheAuthoredStepsFromThePressOfNextToTheEndOfTheTutorial) {
  Tutorial* tutorial = Tutorial::Ins().get();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_NE(eng::Camera::Main(), nullptr);
  ASSERT_EQ(tutorial->tutorialSteps.size(), 3u);
  EXPECT_EQ(engine.scene().FindAll<TutorialPoints>().size(), 3u);
  EXPECT_NE(engine.scene().FindByName("SwipePoint"), nullptr);  // restyled markers carry their kind's name
  eng::GameObject& hand = tutorial->handImage->gameObject();

  engine.RunFor(2);  // a fresh install: nothing until the control is pressed
  EXPECT_FALSE(engine.store().HasKey(Tutorial::kSaveKey));
  EXPECT_EQ(hand.localScale().x, 0);

  PressNext();
  engine.RunFor(1);
  EXPECT_EQ(Saved(), 1);
  EXPECT_GT(hand.localScale().x, 0);
  engine.RunFor(10);  // the event lists advance the first two steps; the last waits for the control
  EXPECT_EQ(Saved(), 3);
  EXPECT_TRUE(tutorial->_swipeSequence.IsActive());
  // More time alone must not move the last step on; only the next press does.
  engine.RunFor(3);
  EXPECT_EQ(Saved(), 3);

  PressNext();
  engine.RunFor(1);
  EXPECT_EQ(Saved(), -1);
  // The end switches off the hand's parent, so the check is made there and not on the hand.
  EXPECT_FALSE(hand.parent()->activeSelf());
  EXPECT_TRUE(log.Find(eng::LogLevel::Error).empty()) << log.Find(eng::LogLevel::Error).front();
  EXPECT_TRUE(log.Find(eng::LogLevel::Warning).empty()) << log.Find(eng::LogLevel::Warning).front();
}

TEST_F(TutorialDemoScene, ARestartResumesTheStepItHadReached) {
  PressNext();
  engine.RunFor(1.5f);
  ASSERT_EQ(Saved(), 1);
  // The engine and its store outlive the reload, so the saved 1 plays the part of an earlier
  // session.
  engine.LoadSceneNow("tutorial");
  // Fetched after the reload, because the tutorial of the previous scene has been replaced.
  Tutorial& tutorial = *Tutorial::Ins();
  EXPECT_EQ(tutorial.tutorialNumber, 0);  // step 0 again, once the hand has grown back in
  engine.RunFor(0.5f);
  EXPECT_EQ(tutorial.tutorialNumber, 1);
  EXPECT_EQ(Saved(), 1);
  EXPECT_GT(tutorial.handImage->gameObject().localScale().x, 0);
  engine.RunFor(5);
  EXPECT_EQ(Saved(), 2);
  EXPECT_TRUE(log.Find(eng::LogLevel::Error).empty());
}

TEST(TutorialDemoSceneData, AMissingStepListIsADataErrorAndPlacesNothing) {
  eng::testing::TempDir dir("shavings-tutorial-demo");
  const char* before = std::getenv("SHAVINGS_DATA");
  // Copied because setenv may invalidate the text getenv returned; afterwards the pointer serves
  // only to tell whether the variable was set.
  const std::string saved = before ? before : "";
  // The new directory holds no step list, which is what makes the build fail.
  setenv("SHAVINGS_DATA", dir.path().c_str(), 1);
  eng::Engine engine;
  EXPECT_THROW(BuildTutorialDemoScene(engine.scene()), eng::DataError);
  EXPECT_EQ(engine.scene().ObjectCount(), 0);
  // The environment belongs to the whole process, so later tests need it back; a variable that was
  // unset is removed again and not left empty.
  if (before)
    setenv("SHAVINGS_DATA", saved.c_str(), 1);
  else
    unsetenv("SHAVINGS_DATA");
}
