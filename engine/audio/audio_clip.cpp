/*
 * Works out a clip's play time: 88200 stereo samples at 44100 Hz last 88200 / 2 / 44100 = 1 s.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

namespace eng {

float AudioClip::Duration() const {
  if (std::isfinite(length) && length > 0) return length;
  if (samples.empty() || sampleRate <= 0 || channels <= 0) return 0;
  return static_cast<float>(static_cast<double>(samples.size()) / channels / sampleRate);
}

}  // namespace eng
