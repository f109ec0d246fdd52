/*
 * Checks how a marker styles its preview object and when it shows it. OnValidate compares the
 * marker's kind and colour with remembered values and, on a difference, renames the object, picks
 * one icon and tints the images. Running a frame follows a second path, in which the preview's
 * visibility comes from the Tutorial in the scene, if there is one. The tests rely on the order of
 * the preview's children: the inner image first, then the three icons.
 */
#include "game/tutorial/tutorial_points.h"

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "game/tutorial/tutorial.h"

namespace {

// Members initialize from top to bottom, so the preview is already a child of the object when the
// marker is added. The constructor body then fills the preview.
struct TutorialPointsTest : ::testing::Test {
  TutorialPointsTest() {
    preview.AddComponent<eng::Image>();
    engine.scene().CreateObject("Inner", &preview).AddComponent<eng::Image>();
    // The creation order fixes the child indices: Tap is child 1, Hold 2 and Swipe 3.
    for (const char* icon : {"TapIcon", "HoldIcon", "SwipeIcon"}) engine.scene().CreateObject(icon, &preview);
  }
  eng::Color Dot() const { return preview.GetComponent<eng::Image>()->color; }
  eng::Color Inner() const { return preview.child(0).GetComponent<eng::Image>()->color; }
  std::vector<bool> Icons() const {
    return {preview.child(1).activeSelf(), preview.child(2).activeSelf(), preview.child(3).activeSelf()};
  }

  eng::Engine engine;
  eng::GameObject& object = engine.scene().CreateObject("Marker");
  eng::GameObject& preview = engine.scene().CreateObject("Preview", &object);
  TutorialPoints& marker = object.AddComponent<TutorialPoints>();
};

}  // namespace

TEST(TutorialPoints, LightenColorMovesEachChannelTowardsOneAndKeepsAlpha) {
  // Each channel covers half of its distance to 1: 0.2 + 0.8 * 0.5 = 0.6 and 0.4 + 0.6 * 0.5 =
  // 0.7, while a full channel stays at 1.
  const eng::Color c = TutorialPoints::LightenColor({0.2f, 0.4f, 1, 0.5f}, 0.5f);
  EXPECT_FLOAT_EQ(c.r, 0.6f);
  EXPECT_FLOAT_EQ(c.g, 0.7f);
  EXPECT_FLOAT_EQ(c.b, 1);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  EXPECT_EQ(TutorialPoints::LightenColor({0.3f, 0, 0, 1}, 0), (eng::Color{0.3f, 0, 0, 1}));
}

TEST_F(TutorialPointsTest, ASwipeMarkerIsNamedSwipePointAndShowsOnlyItsThirdIcon) {
  EXPECT_EQ(marker.pointColor, (eng::Color{0, 1, 0, 1}));
  marker.tutorialEnum = TutorialEnum::Swipe;
  marker.pointColor = {0.2f, 0.4f, 0.6f, 1};
  marker.OnValidate();
  EXPECT_EQ(object.name(), "SwipePoint");
  EXPECT_EQ(Icons(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Dot(), marker.pointColor);
  EXPECT_EQ(Inner(), TutorialPoints::LightenColor(marker.pointColor, 0.5f));

  // Changing the kind must also hide the icon shown before, not just show the new one.
  marker.tutorialEnum = TutorialEnum::Tap;
  marker.OnValidate();
  EXPECT_EQ(object.name(), "TapPoint");
  EXPECT_EQ(Icons(), (std::vector<bool>{true, false, false}));
}

TEST_F(TutorialPointsTest, AnEditRestylesOnlyWhenTheKindOrTheColourChanged) {
  marker.OnValidate();  // the defaults differ from the remembered black: styled
  EXPECT_EQ(object.name(), "TapPoint");
  // The name serves as a probe: restyling overwrites it, so "Renamed" survives only if OnValidate
  // skipped the work.
  object.SetName("Renamed");
  marker.OnValidate();
  EXPECT_EQ(object.name(), "Renamed");
  marker.pointColor.g -= 1e-6f;  // a squared distance far below 1e-10
  marker.OnValidate();
  EXPECT_EQ(object.name(), "Renamed");
  // A step of 1e-3 gives a squared distance of about 1e-6, large enough to count as a change.
  marker.pointColor.g -= 1e-3f;
  marker.OnValidate();
  EXPECT_EQ(object.name(), "TapPoint");
  EXPECT_EQ(Dot(), marker.pointColor);
  object.SetName("Renamed");
  marker.tutorialEnum = TutorialEnum::Hold;
  marker.OnValidate();
  EXPECT_EQ(object.name(), "HoldPoint");
}

TEST_F(TutorialPointsTest, StartRemembersTheKindAndColourSoAnUnchangedEditDoesNothing) {
  // Set before the first frame, since Start copies the values it finds then. It does not style
  // anything, so the object keeps the name "Marker".
  marker.tutorialEnum = TutorialEnum::Hold;
  engine.Frame();  // Start
  EXPECT_EQ(marker._lastTutorialEnum, TutorialEnum::Hold);
  EXPECT_EQ(marker._lastPointColor, marker.pointColor);
  marker.OnValidate();
  EXPECT_EQ(object.name(), "Marker");
}

TEST_F(TutorialPointsTest, AMarkerMissingItsIconIsAnIndexErrorAndStaysAsItWas) {
  marker.tutorialEnum = TutorialEnum::Swipe;
  // Removed at once, so index 3 no longer exists when the swipe icon is looked up. The checks
  // after the throw show that the name and the first icon were not touched before the failure.
  engine.scene().DestroyImmediate(preview.child(3));
  EXPECT_THROW(marker.OnValidate(), eng::IndexError);
  EXPECT_EQ(object.name(), "Marker");
  EXPECT_TRUE(preview.child(1).activeSelf());
}

TEST_F(TutorialPointsTest, ThePreviewFollowsTheGamePreviewWhilePlayedAndTheEditorPreviewWhileAuthored) {
  engine.Frame();  // no Tutorial in the scene: the preview is left alone
  EXPECT_TRUE(preview.activeSelf());

  Tutorial& tutorial = engine.scene().CreateObject("Tutorial").AddComponent<Tutorial>();
  engine.Frame();
  EXPECT_FALSE(preview.activeSelf());  // pointsGamePreview is off by default
  // GameOffButton leads to a visible preview and GameOnButton to a hidden one.
  tutorial.GameOffButton();
  engine.Frame();
  EXPECT_TRUE(preview.activeSelf());
  tutorial.GameOnButton();
  engine.Frame();
  EXPECT_FALSE(preview.activeSelf());

  tutorial.editing = true;  // pointsPreview (on) differs from the remembered value (off)
  engine.Frame();
  EXPECT_TRUE(preview.activeSelf());
  EXPECT_TRUE(marker._lastPointsPreview);
  preview.SetActive(false);  // an unchanged pointsPreview leaves the preview as it is
  engine.Frame();
  EXPECT_FALSE(preview.activeSelf());
  // Two flips within one frame bring pointsPreview back to the remembered value, so the frame sees
  // no change and the preview stays hidden.
  tutorial.EditorOnButton();
  tutorial.EditorOffButton();
  engine.Frame();
  EXPECT_FALSE(preview.activeSelf());
  // A single flip is noticed: the remembered value becomes false, and flipping back then counts as
  // a change that shows the preview again.
  tutorial.EditorOnButton();
  engine.Frame();
  EXPECT_FALSE(marker._lastPointsPreview);
  tutorial.EditorOffButton();
  engine.Frame();
  EXPECT_TRUE(preview.activeSelf());
}
