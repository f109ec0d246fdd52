#pragma once
// One named sound of the AudioManager table: its clip and how it is played. `source` is the
// audio source AudioManager makes for it when created; it is not authored.
//
// Authored in data/tuning/Sounds.json, the clips in data/sounds/ (written by shavings-sounds):
//   {"sounds": [{"name": "Click", "clip": {"name": "click", "file": "click.wav"},
//                "volume": 0.8, "pitch": 1.0, "loop": false}, ...]}
// Every field is required: volume 0..1, pitch -3..3 (0 would hold the sound still, so it is
// refused), the clip's file a 16-bit PCM WAVE file named without a folder.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"

struct Sound {
  std::string name;
  eng::AudioClipPtr clip;
  float volume = 0;
  float pitch = 0;
  bool loop = false;
  eng::Ref<eng::AudioSource> source;  // made by AudioManager when created
};

inline constexpr const char* kSoundsFile = "Sounds.json";

// Reads a sound table and its clips from `soundsDir`. A missing, unreadable or malformed file, a
// field that is missing, mistyped, out of range or unknown, or a clip file that is missing or
// not a WAVE file we read, is an eng::DataError of the form
//   "<file>: field '<path>': <what>"   e.g. "...: field 'sounds[1].volume': must be within 0..1"
// Names may repeat (the first entry wins at play time); a repeat is logged as a warning.
std::vector<Sound> LoadSounds(const std::filesystem::path& file, const std::filesystem::path& soundsDir);
