#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/recording_audio_device.h"
#include "engine/core/engine.h"

namespace eng {

Audio::Audio(Engine& engine)
    : engine_(engine), device_(std::make_unique<RecordingAudioDevice>(engine.clock())) {}

Audio::~Audio() { StopAll(); }

VoiceId Audio::Play(const AudioClipPtr& clip, const VoiceSettings& settings) {
  if (!clip) return 0;
  const VoiceId voice = nextVoice_++;
  device_->Play(voice, clip, settings.InRange());
  started_.push_back(voice);
  return voice;
}

void Audio::Stop(VoiceId voice) {
  // Only voices of the current device reach it (an older device's voices ended with it).
  auto it = std::find(started_.begin(), started_.end(), voice);
  if (it == started_.end()) return;
  started_.erase(it);
  device_->Stop(voice);
}

void Audio::Change(VoiceId voice, const VoiceSettings& settings) {
  if (voice != 0) device_->Change(voice, settings.InRange());
}

bool Audio::IsPlaying(VoiceId voice) const { return voice != 0 && device_->IsPlaying(voice); }

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
  StopAll();
  device_ = device ? std::move(device) : std::make_unique<RecordingAudioDevice>(engine_.clock());
}

void Audio::OnPhase(Phase phase) {
  if (phase != Phase::Tweens) return;
  device_->Step();
  // Forget the voices that ended on their own, so the list stays as long as what plays.
  started_.erase(std::remove_if(started_.begin(), started_.end(), [&](VoiceId v) { return !device_->IsPlaying(v); }),
                 started_.end());
}

void Audio::StopAll() {
  for (VoiceId v : started_) device_->Stop(v);
  started_.clear();
}

}  // namespace eng
