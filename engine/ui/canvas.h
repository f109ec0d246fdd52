#pragma once
// The root of a screen-space interface. It covers the whole screen and scales its contents
// from a reference resolution. ScaleMode::Blend blends the width and height ratios
// (geometrically) by `match` (0 = match width, 1 = match height); ScaleMode::Fit takes the
// smaller ratio against the safe area, so the whole reference layout fits inside the safe area
// on any shape of screen and the spare room goes to the longer side. Screen size and safe-area
// insets come from the engine's input screen and are read at every layout, so a resize or a
// rotation re-lays everything out.
#include "engine/base/math.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/ui/rect.h"

namespace eng {

class Canvas : public Component {
 public:
  Canvas() = default;
  explicit Canvas(Vec2 referenceResolution) : referenceResolution(referenceResolution) {}

  enum class ScaleMode { Blend, Fit };

  Vec2 referenceResolution{720, 1280};
  ScaleMode scaleMode = ScaleMode::Blend;
  float match = 0.5f;   // Blend only: 0: width decides the scale, 1: height decides
  int sortingOrder = 0; // canvases with a higher order draw (and are hit) above lower ones

  Vec2 screenSize() const;      // pixels
  float scaleFactor() const;    // screen pixels per canvas unit
  Vec2 size() const;            // the canvas in its own units (screen size / scale factor)
  Rect screenRect() const { return {{0, 0}, screenSize()}; }
  Rect safeScreenRect() const;  // the screen less its safe-area insets, pixels (never inverted)

  void Awake() override;        // makes sure the UI pointer dispatcher runs
};

// The screen less its safe-area insets, in pixels; insets out of range are clamped.
Rect SafeRectOf(const Screen& screen);

}  // namespace eng
