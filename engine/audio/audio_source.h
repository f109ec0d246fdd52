#pragma once
// A component that plays one clip through the engine's Audio service.
//
// playOnAwake plays the clip whenever the source is enabled (at creation and each re-enable);
// disabling or destroying the source stops it. Changes to volume, pitch, loop and mute reach a
// playing voice after the frame's updates (in LateUpdate). A copy of a source starts silent.
// Sound runs on unscaled time: it does not slow down or stop with the time scale.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/scene/component.h"

namespace eng {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;          // 0..1
  float pitch = 1;           // playback speed, -3..3
  bool loop = false;
  bool mute = false;         // keeps playing, silently
  bool playOnAwake = true;

  // Plays the clip from the start; a playing source starts again. With no clip nothing plays;
  // on a disabled source or inactive object nothing plays and a warning is logged.
  void Play();
  void Stop();
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  VoiceSettings Settings() const { return VoiceSettings{volume, pitch, loop, mute}.InRange(); }

  // A copied source has no voice of its own yet.
  struct Voice {
    VoiceId id = 0;
    VoiceSettings sent;  // what the device was last told, in range
    Voice() = default;
    Voice(const Voice&) {}
    Voice& operator=(const Voice&) { return *this; }
  };
  Voice voice_;
};

}  // namespace eng
