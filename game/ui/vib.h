#pragma once
// One named haptic effect of the Vibration table: the clip and the output level it plays at.
//
// Authored in data/tuning/HapticEffects.json:
//   {"vibs": [{"name": "Merge", "strength": 0.8,
//              "pulses": [{"duration": 0.03, "intensity": 1.0, "pause": 0.04}, ...]}, ...]}
// "strength" (0..1) may be left out and reads as 1; a pulse's "pause" may be left out and
// reads as 0. The clip takes the effect's name, so what the device records reads as the effect.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/haptics/haptic_clip.h"

struct Vib {
  std::string name;
  eng::HapticClip clip;
  float strength = 1.0f;  // the haptics output level while this effect is played, 0..1
};

inline constexpr const char* kHapticEffectsFile = "HapticEffects.json";

// Reads a haptic effect table. A missing, unreadable or malformed file, or a field that is
// missing, mistyped, out of range or unknown, is an eng::DataError of the form
//   "<file>: field '<path>': <what>"   e.g. "...: field 'vibs[2].pulses[0].duration': must be above 0"
// Names may repeat (the first entry wins at play time); a repeat is logged as a warning.
std::vector<Vib> LoadVibs(const std::filesystem::path& file);
