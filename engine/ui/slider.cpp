/*
 * Every way of setting the value passes through Clamp, so it stays inside the range held at that
 * moment. Listeners run only from SetValue, which SetRange and SetNormalizedValue also use.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/errors.h"
#include "engine/base/math.h"

namespace eng {

namespace {
void CheckRange(float lo, float hi) {
  if (std::isnan(lo) || std::isnan(hi) || lo > hi)
    throw DataError("slider range " + std::to_string(lo) + " to " + std::to_string(hi) + " is not a range");
}
}  // namespace

Slider::Slider(float minValue, float maxValue, float value) {
  CheckRange(minValue, maxValue);
  min_ = minValue;
  max_ = maxValue;
  value_ = Clamp(value);
}

void Slider::SetRange(float minValue, float maxValue) {
  // Checked before anything is stored, so a throw leaves the old range intact.
  CheckRange(minValue, maxValue);
  min_ = minValue;
  max_ = maxValue;
  SetValue(value_);
}

// NaN becomes the minimum. With whole numbers and a range of 0.4 to 3, 0.4 rounds to 0 and is then
// raised to 1.
float Slider::Clamp(float v) const {
  if (std::isnan(v)) v = min_;
  v = std::clamp(v, min_, max_);
  // A range holding no whole number keeps the plain value.
  if (wholeNumbers && std::ceil(min_) <= std::floor(max_)) v = std::clamp(std::round(v), std::ceil(min_), std::floor(max_));
  return v;
}

void Slider::SetValue(float value) {
  const float v = Clamp(value);
  if (v == value_) return;
  // Stored before the listeners run, so they read the new value.
  value_ = v;
  onValueChanged.Invoke(this, "value changed", value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamp(value); }

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, std::isnan(t) ? 0.0f : Clamp01(t))); }

}  // namespace eng
