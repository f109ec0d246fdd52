#pragma once
// The root of a screen-space interface. It covers the whole screen and scales its contents
// from a reference resolution: scaleFactor blends the width and height ratios (geometrically)
// by `match` (0 = match width, 1 = match height), so a 720x1280 layout keeps its proportions
// on any screen. Screen size comes from the engine's input screen.
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/ui/rect.h"

namespace eng {

class Canvas : public Component {
 public:
  Canvas() = default;
  explicit Canvas(Vec2 referenceResolution) : referenceResolution(referenceResolution) {}

  Vec2 referenceResolution{720, 1280};
  float match = 0.5f;   // 0: width decides the scale, 1: height decides
  int sortingOrder = 0; // canvases with a higher order draw (and are hit) above lower ones

  Vec2 screenSize() const;      // pixels
  float scaleFactor() const;    // screen pixels per canvas unit
  Vec2 size() const;            // the canvas in its own units (screen size / scale factor)
  Rect screenRect() const { return {{0, 0}, screenSize()}; }

  void Awake() override;        // makes sure the UI pointer dispatcher runs
};

}  // namespace eng
