#include "engine/haptics/haptic_clip.h"

#include <algorithm>

namespace eng {

float HapticClip::Duration() const {
  float total = 0;
  for (std::size_t i = 0; i < pulses.size(); ++i) {
    total += std::max(pulses[i].duration, 0.0f);
    // The last pause is nothing felt, so it is not part of the effect.
    if (i + 1 < pulses.size()) total += std::max(pulses[i].pause, 0.0f);
  }
  return total;
}

}  // namespace eng
