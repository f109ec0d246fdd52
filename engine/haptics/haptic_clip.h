#pragma once
// A named haptic effect: a row of pulses, each felt for `duration` seconds at `intensity`
// (0..1, scaled by the device's output level) and followed by `pause` seconds of stillness.
// Plain data, authored in the tuning tables.
#include <string>
#include <vector>

namespace eng {

struct HapticPulse {
  float duration = 0.05f;  // seconds of vibration
  float intensity = 1;     // 0..1
  float pause = 0;         // seconds of stillness before the next pulse
};

struct HapticClip {
  std::string name;
  std::vector<HapticPulse> pulses;

  // Seconds from the first pulse's start to the last pulse's end; negative times count as 0.
  float Duration() const;
};

}  // namespace eng
