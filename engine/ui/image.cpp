/*
 * Keeps NaN out of the fill amount and works out the drawn colour on a copy, so group fades never
 * alter the stored tint.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/ui/group_fader.h"

namespace eng {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

Color Image::displayColor() const {
  Color c = color;
  c.a *= GroupFader::EffectiveAlpha(gameObject());
  return c;
}

}  // namespace eng
