#pragma once
// What plays sound on a platform (OpenAL natively, Web Audio in the browser). The Audio service
// owns one and calls it on the main thread. A voice is one playing of a clip, named by an id the
// service hands out; ids are never reused, so an id the device does not know has ended.
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace eng {

using VoiceId = std::uint64_t;  // 0 is no voice

struct VoiceSettings {
  float volume = 1;   // 0..1
  float pitch = 1;    // playback speed, -3..3; 0 holds the voice where it is
  bool loop = false;  // starts again at the end until stopped
  bool mute = false;  // plays on silently

  // Volume clamped to 0..1 and pitch to -3..3; a volume or pitch that is not a number counts as
  // 0 or 1.
  VoiceSettings InRange() const;
  friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual void Play(VoiceId voice, const AudioClipPtr& clip, const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;                                   // unknown: nothing
  virtual void Change(VoiceId voice, const VoiceSettings& settings) = 0;  // unknown: nothing
  // False once the voice was stopped or reached the end of a clip that does not loop.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Called once a frame (Phase::Tweens), for devices that follow playback themselves.
  virtual void Step() {}
};

}  // namespace eng
