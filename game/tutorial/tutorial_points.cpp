/*
 * Keeps a marker's preview in step with its settings: Update shows or hides it, and OnValidate
 * restyles it after an edit. The _last fields hold the values already dealt with, so an edit that
 * changes neither kind nor colour costs nothing; Start fills them without restyling.
 */
#include "game/tutorial/tutorial_points.h"

#include <array>

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "game/tutorial/tutorial.h"

eng::Color TutorialPoints::LightenColor(eng::Color color, float percentage) {
  // With 0.5, a channel at 0.2 becomes 0.2 + 0.8 * 0.5 = 0.6, and one at 1 stays 1.
  const auto lighten = [percentage](float c) { return c + (1 - c) * percentage; };
  return {lighten(color.r), lighten(color.g), lighten(color.b), color.a};
}

std::string TutorialPoints::Name(TutorialEnum value) {
  static constexpr std::array<const char*, 3> kNames{"Tap", "Hold", "Swipe"};
  const auto i = static_cast<std::int32_t>(value);
  return i >= 0 && i < 3 ? kNames[static_cast<std::size_t>(i)] : std::to_string(i);
}

void TutorialPoints::Start() {
  _lastTutorialEnum = tutorialEnum;
  _lastPointColor = pointColor;
}

void TutorialPoints::Update() {
  Tutorial* tutorial = Tutorial::Ins().get();
  if (!tutorial || gameObject().childCount() == 0) return;
  eng::GameObject& preview = gameObject().child(0);
  if (!tutorial->editing) {
    // Compared with the preview's real state, so a change made elsewhere is undone at the next
    // update. The authoring branch compares the switch with its last value instead, so a preview
    // toggled by hand stays until the switch moves.
    if (preview.activeSelf() != tutorial->pointsGamePreview) preview.SetActive(tutorial->pointsGamePreview);
  } else if (tutorial->pointsPreview != _lastPointsPreview) {
    preview.SetActive(tutorial->pointsPreview);
    _lastPointsPreview = tutorial->pointsPreview;
  }
}

void TutorialPoints::OnValidate() {
  const float dr = pointColor.r - _lastPointColor.r, dg = pointColor.g - _lastPointColor.g;
  const float db = pointColor.b - _lastPointColor.b, da = pointColor.a - _lastPointColor.a;
  const bool colorMoved = dr * dr + dg * dg + db * db + da * da >= 1e-10f;
  if (tutorialEnum == _lastTutorialEnum && !colorMoved) return;
  Restyle();
  // Remembered only after Restyle has succeeded; if it throws, the difference remains and the next
  // edit tries again.
  _lastTutorialEnum = tutorialEnum;
  _lastPointColor = pointColor;
}

void TutorialPoints::Restyle() {
  eng::GameObject& preview = gameObject().child(0);
  // Everything is looked up before anything changes, so a marker missing a part stays as it was.
  eng::Image& dot = preview.RequireComponent<eng::Image>();
  eng::Image& innerDot = preview.child(0).RequireComponent<eng::Image>();
  // Child 0 is the inner dot, so the icons start one later: Hold, with value 1, is child 2.
  eng::GameObject& icon = preview.child(static_cast<int>(tutorialEnum) + 1);
  dot.color = pointColor;
  innerDot.color = LightenColor(pointColor, 0.5f);
  gameObject().SetName(Name(tutorialEnum) + "Point");
  for (int i = 1; i < preview.childCount(); ++i) preview.child(i).SetActive(false);
  icon.SetActive(true);
}
