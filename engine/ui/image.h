#pragma once
// A screen-space picture: a sprite tinted by a colour (alpha included), optionally filled only
// in part (fill amount 0-1 along a fill method), and whether it catches pointer presses.
#include "engine/base/math.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace eng {

enum class FillMethod {
  None,        // a plain image: the fill amount has no effect
  Horizontal,  // fills from the fill origin side (0 = left, 1 = right)
  Vertical,    // 0 = bottom, 1 = top
  Radial360,   // a clock sweep starting at the fill origin (0 = bottom, 1 = right, 2 = top, 3 = left)
};

class Image : public Component {
 public:
  Image() = default;
  explicit Image(Color color) : color(color) {}

  TextureHandle sprite;        // empty: a plain coloured rectangle
  Color color{1, 1, 1, 1};
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool raycastTarget = true;   // catches presses (and stops them reaching what lies below)
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0-1 (NaN reads as 0)
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  // The colour the renderer draws: the alpha multiplied by every enclosing group fader.
  Color displayColor() const;

 private:
  float fillAmount_ = 1;
};

}  // namespace eng
