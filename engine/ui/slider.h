#pragma once
// A value between minValue and maxValue (0-1 by default), clamped; a change of value runs the
// "on value changed" listeners with the new value.
#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Slider : public Component {
 public:
  Slider() = default;
  Slider(float minValue, float maxValue, float value);  // min above max is a DataError

  bool interactable = true;
  bool wholeNumbers = false;  // rounds values to integers
  UiEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetRange(float minValue, float maxValue);  // re-clamps the value; min above max is a DataError

  float value() const { return value_; }
  void SetValue(float value);               // clamped; notifies when the value changed
  void SetValueWithoutNotify(float value);  // clamped, no listeners
  float normalizedValue() const;            // 0-1 across the range (0 for an empty range)
  void SetNormalizedValue(float t);

 private:
  float Clamp(float v) const;
  float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace eng
