#pragma once
// AudioManager: plays and stops the game's named sounds, reached as AudioManager::Ins(). Only
// controls and animation events call it; no game rule plays a sound by name.
//
// When created it marks its object to survive scene loads and gives every `sounds` entry, in
// order, an audio source of its own on that object (the entry's clip, volume, pitch and loop;
// the source does not play by itself when enabled). Because the object survives, the scene
// builder must add an AudioManager only when none is alive yet.
//
// Play(name) plays nothing, and logs nothing, while the stored "Mute" is not 0; otherwise it
// starts the first entry of that name from the beginning (restarting it when playing). A name
// not in the table logs the warning "Sound: <name> not found". Muting does not stop a sound
// already playing. Stop(name) stops the first entry of that name whatever "Mute" says; an
// unknown name changes nothing.
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/mono_singleton.h"
#include "game/ui/sound.h"

class AudioManager : public eng::MonoSingleton<AudioManager> {
 public:
  static constexpr const char* kMuteKey = "Mute";  // saved by the settings: not 0 while muted
  AudioManager() = default;
  explicit AudioManager(std::vector<Sound> sounds) : sounds(std::move(sounds)) {}

  std::vector<Sound> sounds;  // authored in data/tuning/Sounds.json; `source` is filled in Awake

  void Play(const std::string& name);
  void Stop(const std::string& name);

  void Awake() override;

 private:
  Sound* Find(const std::string& name);
};
