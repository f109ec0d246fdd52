#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace eng {

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    // Nothing would stop it again: disabling is what stops a source.
    LogWarning("AudioSource on '" + name() + "' is disabled; nothing plays");
    return;
  }
  Audio& audio = scene().engine().Get<Audio>();
  audio.Stop(voice_.id);
  voice_.sent = Settings();
  voice_.id = audio.Play(clip, voice_.sent);
}

void AudioSource::Stop() {
  if (voice_.id == 0) return;  // never touch the service for a source that has not played
  scene().engine().Get<Audio>().Stop(voice_.id);
  voice_.id = 0;
}

bool AudioSource::isPlaying() const {
  return voice_.id != 0 && scene().engine().Get<Audio>().IsPlaying(voice_.id);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LateUpdate() {
  if (voice_.id == 0 || Settings() == voice_.sent) return;
  voice_.sent = Settings();
  scene().engine().Get<Audio>().Change(voice_.id, voice_.sent);
}

}  // namespace eng
