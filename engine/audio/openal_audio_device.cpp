/*
 * Plays voices through OpenAL, giving each an AL source and sharing one AL buffer between all
 * plays of a clip. Play() gets the buffer from BufferOf(), takes an idle source or generates one,
 * and records it in voices_. Stop() and Step() hand sources back through Release(), which puts
 * them in idle_. Step() has to keep running, or the sources of finished voices never return to the
 * pool.
 */
#include "engine/audio/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/base/errors.h"
#include "engine/log/log.h"

namespace eng {

struct OpenAlAudioDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Teardown runs in reverse: the context stops being current, is destroyed, and only then is the
  // device closed. The null checks let this also clean up when Open() throws halfway.
  ~Handles() {
    if (context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open() {
  auto handles = std::make_unique<Handles>();
  handles->device = alcOpenDevice(nullptr);
  if (!handles->device) throw Error("no sound output could be opened");
  handles->context = alcCreateContext(handles->device, nullptr);
  if (!handles->context || !alcMakeContextCurrent(handles->context))
    throw Error("the sound output gave no context (ALC error " + std::to_string(alcGetError(handles->device)) + ")");
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(handles)));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

// Sources go before buffers, because AL refuses to delete a buffer still attached to a source.
// Release() detaches it and moves the source to idle_, so one call then deletes them all. handles_
// is destroyed after this body, so the context still exists here.
OpenAlAudioDevice::~OpenAlAudioDevice() {
  for (auto& [voice, source] : voices_) Release(source);
  voices_.clear();
  if (!idle_.empty()) alDeleteSources(ALsizei(idle_.size()), idle_.data());
  for (auto& [key, entry] : buffers_) alDeleteBuffers(1, &entry.second);
}

unsigned OpenAlAudioDevice::BufferOf(const AudioClipPtr& clip) {
  if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.second;
  unsigned id = 0;
  if (!clip->samples.empty() && (clip->channels == 1 || clip->channels == 2) && clip->sampleRate > 0) {
    std::vector<std::int16_t> pcm(clip->samples.size());
    std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(), [](float s) {
      const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
      return std::int16_t(std::lround(v * 32767.0f));
    });
    // Clears any earlier error, so the check below reports only on the calls in between.
    alGetError();
    alGenBuffers(1, &id);
    alBufferData(id, clip->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 ALsizei(pcm.size() * sizeof(std::int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      id = 0;
    }
  }
  // Remembered either way, so a silent clip warns once and not at every play.
  if (id == 0) LogWarning("Audio: clip '" + clip->name + "' has no samples to play");
  // Holding the AudioClipPtr keeps the clip alive, so its address, which is the key, cannot be
  // taken by another clip.
  buffers_[clip.get()] = {clip, id};
  return id;
}

void OpenAlAudioDevice::Apply(unsigned source, const VoiceSettings& s) {
  alSourcef(source, AL_GAIN, s.mute ? 0.0f : s.volume);
  alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  if (s.pitch != 0) alSourcef(source, AL_PITCH, std::fabs(s.pitch));
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  // A source that Play() has just taken is neither playing nor paused, so neither line acts on it
  // and Play() starts it itself.
  if (s.pitch == 0 && state == AL_PLAYING) alSourcePause(source);
  if (s.pitch != 0 && state == AL_PAUSED) alSourcePlay(source);
}

void OpenAlAudioDevice::Release(unsigned source) {
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  idle_.push_back(source);
}

void OpenAlAudioDevice::Play(VoiceId voice, const AudioClipPtr& clip, const VoiceSettings& settings) {
  if (!clip) return;
  const unsigned buffer = BufferOf(clip);
  // Returning before voices_ is written makes the voice read as ended straight away.
  if (buffer == 0) return;
  unsigned source = 0;
  if (!idle_.empty()) {
    source = idle_.back();
    idle_.pop_back();
  } else {
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      LogWarning("Audio: no voice left for '" + clip->name + "'");
      return;
    }
  }
  alSourcei(source, AL_BUFFER, ALint(buffer));
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // not placed in the world: heard as it is
  Apply(source, settings);
  alSourcePlay(source);
  if (settings.pitch == 0) alSourcePause(source);  // held at its start until the pitch moves
  voices_[voice] = source;
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Release(it->second);
  voices_.erase(it);
}

void OpenAlAudioDevice::Change(VoiceId voice, const VoiceSettings& settings) {
  if (auto it = voices_.find(voice); it != voices_.end()) Apply(it->second, settings);
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  ALint state = 0;
  alGetSourcei(it->second, AL_SOURCE_STATE, &state);
  // Paused counts as playing, so Step() does not collect a voice held at pitch 0.
  return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlAudioDevice::Step() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (IsPlaying(it->first)) {
      ++it;
      continue;
    }
    Release(it->second);
    it = voices_.erase(it);
  }
}

}  // namespace eng
