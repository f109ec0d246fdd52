/*
 * Simulates playback with numbers alone. Play() logs the clip and adds a voice, and Step() moves
 * each voice on by the frame's unscaled time. Being in voices_ is what counts as playing, so
 * ending a voice means erasing it.
 */
#include "engine/audio/recording_audio_device.h"

#include <cmath>

namespace eng {

namespace {
constexpr double kSlack = 1e-5;
}

void RecordingAudioDevice::Play(VoiceId voice, const AudioClipPtr& clip, const VoiceSettings& settings) {
  if (!clip) return;
  played_.push_back({clip->name, settings});
  voices_[voice] = Voice{clip->Duration(), settings, 0.0, clock_.frameCount()};
}

void RecordingAudioDevice::Change(VoiceId voice, const VoiceSettings& settings) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.settings = settings;
}

void RecordingAudioDevice::Step() {
  const long long frame = clock_.frameCount();
  const double dt = clock_.unscaledDeltaTime();
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (v.startFrame >= frame) {
      ++it;
      continue;
    }
    v.position += dt * std::fabs(v.settings.pitch);
    const bool atEnd = v.length <= 0 || v.position >= v.length - kSlack;
    if (atEnd && !v.settings.loop) {
      it = voices_.erase(it);
      continue;
    }
    // For a 2 s loop at 4.5 s, floor gives 2 and the position becomes 0.5. At 1.999995 s the slack
    // makes floor give 1, and the tiny negative remainder is set to 0.
    if (atEnd && v.length > 0) {
      // Back to the same point of the next pass, without the slack piling up over many loops.
      v.position -= v.length * std::floor((v.position + kSlack) / v.length);
      if (v.position < 0) v.position = 0;
    }
    ++it;
  }
}

std::vector<std::string> RecordingAudioDevice::names() const {
  std::vector<std::string> out;
  out.reserve(played_.size());
  for (const Played& p : played_) out.push_back(p.clip);
  return out;
}

}  // namespace eng
