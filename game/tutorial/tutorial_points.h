#pragma once
// A marker the tutorial hand travels to, with a coloured preview dot and an icon of its gesture.
//
// Layout the marker expects: its first child is the preview (an Image: the dot); the preview's
// first child is the inner dot (an Image) and its children 1, 2 and 3 are the icons of Tap,
// Hold and Swipe.
#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"

enum class TutorialEnum : std::int32_t { Tap = 0, Hold = 1, Swipe = 2 };  // not the order of TutorialStep::Anim

class TutorialPoints : public eng::Component {
 public:
  TutorialEnum tutorialEnum = TutorialEnum::Tap;
  TutorialEnum _lastTutorialEnum = TutorialEnum::Tap;
  eng::Color pointColor{0, 1, 0, 1};
  eng::Color _lastPointColor{0, 0, 0, 0};
  bool _lastPointsPreview = false;

  // Each of red, green and blue moved towards 1 by `percentage` of what is left; alpha kept.
  static eng::Color LightenColor(eng::Color color, float percentage);
  // "Tap", "Hold", "Swipe" (a value outside the enumeration reads as its number).
  static std::string Name(TutorialEnum value);

  void Start() override;  // remembers the kind and the colour
  // While played the preview shows exactly when Tutorial::pointsGamePreview is set; while the
  // scene is being authored (Tutorial::editing) it follows Tutorial::pointsPreview when that
  // changes. Nothing happens without a Tutorial or a preview child.
  void Update() override;
  // The inspector's edit step: restyles when the kind changed or the colour moved (squared
  // distance 1e-10 or more), and remembers both.
  void OnValidate();
  // The preview takes pointColor, the inner dot pointColor lightened by half, the object is
  // named after the kind ("TapPoint") and only the kind's icon is shown. A marker without the
  // expected children is an eng::IndexError, one without the images a MissingObjectError.
  void Restyle();
};
