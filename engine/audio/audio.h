#pragma once
// The engine's sound: voices started and stopped through the device the platform installed (by
// default a RecordingAudioDevice on the engine's clock). Audio sources use it; reach it with
// Engine::Current().Get<Audio>(). It lasts for the engine, across scene loads.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/service.h"

namespace eng {

class Audio : public Service {
 public:
  explicit Audio(Engine& engine);
  ~Audio() override;

  // Starts a voice and answers its id (0 and nothing played when there is no clip). Settings
  // reach the device in range (VoiceSettings::InRange).
  VoiceId Play(const AudioClipPtr& clip, const VoiceSettings& settings);
  void Stop(VoiceId voice);
  void Change(VoiceId voice, const VoiceSettings& settings);
  bool IsPlaying(VoiceId voice) const;

  AudioDevice& device() { return *device_; }
  // The device as a given type, or null when another kind is installed.
  template <class D>
  D* deviceAs() { return dynamic_cast<D*>(device_.get()); }
  // Installs a platform's device; the old device's voices are stopped and read as ended. Null
  // puts back a fresh default device.
  void SetDevice(std::unique_ptr<AudioDevice> device);

  void OnPhase(Phase phase) override;  // steps the device in Phase::Tweens

 private:
  void StopAll();

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<VoiceId> started_;  // voices given to the current device and maybe still playing
  VoiceId nextVoice_ = 1;
};

}  // namespace eng
