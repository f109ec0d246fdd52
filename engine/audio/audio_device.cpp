/*
 * Brings voice settings into range; NaN is tested first because std::clamp cannot bring it into
 * range.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>

namespace eng {

VoiceSettings VoiceSettings::InRange() const {
  VoiceSettings s = *this;
  s.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  s.pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, -3.0f, 3.0f);
  return s;
}

}  // namespace eng
