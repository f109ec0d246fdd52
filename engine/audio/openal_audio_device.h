#pragma once
// The audio device that is heard: OpenAL (OpenAL Soft natively, the browser's built-in OpenAL
// under Emscripten), core AL 1.1 and ALC only, so both builds share it.
//
// Each clip's samples are uploaded once, as 16-bit PCM, into a buffer kept for the device's life
// (the game's clips live as long as it does). A voice is one AL source, taken from a pool of
// idle ones. A voice with pitch 0 is paused where it is; a negative pitch plays forwards at its
// size (AL cannot play backwards). A clip without samples is not heard and does not play.
// Main thread only; the context is made current when the device opens.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

namespace eng {

class OpenAlAudioDevice : public AudioDevice {
 public:
  // The default output of the platform. Fails with eng::Error saying why when there is none.
  static std::unique_ptr<OpenAlAudioDevice> Open();
  ~OpenAlAudioDevice() override;

  void Play(VoiceId voice, const AudioClipPtr& clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void Change(VoiceId voice, const VoiceSettings& settings) override;
  bool IsPlaying(VoiceId voice) const override;
  void Step() override;  // gives the sources of ended voices back to the pool

  int playingCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct Handles;  // the ALC device and context
  explicit OpenAlAudioDevice(std::unique_ptr<Handles> handles);
  unsigned BufferOf(const AudioClipPtr& clip);  // 0 when the clip has nothing to hear
  void Apply(unsigned source, const VoiceSettings& settings);
  void Release(unsigned source);

  std::unique_ptr<Handles> handles_;
  std::unordered_map<const AudioClip*, std::pair<AudioClipPtr, unsigned>> buffers_;
  std::unordered_map<VoiceId, unsigned> voices_;  // voice -> its source
  std::vector<unsigned> idle_;                    // sources with no voice
};

}  // namespace eng
