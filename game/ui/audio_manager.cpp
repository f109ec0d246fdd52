#include "game/ui/audio_manager.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

void AudioManager::Awake() {
  gameObject().dontDestroyOnLoad = true;
  for (Sound& s : sounds) {
    auto& source = gameObject().AddComponent<eng::AudioSource>();
    // Only Play starts a sound: re-enabling the object must not start every sound at once.
    source.playOnAwake = false;
    source.clip = s.clip;
    source.volume = s.volume;
    source.pitch = s.pitch;
    source.loop = s.loop;
    s.source = source;
  }
}

void AudioManager::Play(const std::string& name) {
  if (scene().engine().store().GetInt(kMuteKey, 0) != 0) return;  // muted in the settings
  Sound* s = Find(name);
  if (!s) {
    eng::LogWarning("Sound: " + name + " not found");
    return;
  }
  if (eng::AudioSource* source = s->source.get()) {
    source->Play();
  } else {
    // Sources are made when the manager is created; one missing is a set-up fault, not a crash.
    eng::LogWarning("Sound: " + name + " has no audio source");
  }
}

void AudioManager::Stop(const std::string& name) {
  Sound* s = Find(name);
  if (!s) return;
  if (eng::AudioSource* source = s->source.get()) source->Stop();
}

Sound* AudioManager::Find(const std::string& name) {
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}
