/*
 * Turns a sound table on disk into playable entries: LoadSounds hands each table entry to
 * ReadSound, which calls ReadClip for the nested clip object and its samples. Problems are
 * reported through the reader's Fail, so the message carries the field's path.
 */
#include "game/ui/sound.h"

#include <memory>

#include "engine/audio/wav_file.h"
#include "engine/base/errors.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

namespace {

constexpr std::uintmax_t kMaxFileSize = 1u << 20;  // a table is a few kilobytes; refuse anything huge

// Relies on Fail not returning: nothing follows the catch. Done runs before the WAVE file is
// opened, so a badly formed clip entry is reported without touching the disk.
eng::AudioClipPtr ReadClip(TuningReader r, const std::filesystem::path& soundsDir) {
  const std::string name = r.Name("name");
  const std::string file = r.Name("file");
  // A bare file name: the table cannot reach outside the sounds folder.
  if (file.find_first_of("/\\") != std::string::npos || file == "." || file == "..")
    r.Fail("file", "must be a file name in the sounds folder, not a path");
  r.Done();
  try {
    auto clip = eng::ReadWav(soundsDir / file, name);
    if (clip->samples.empty()) r.Fail("file", "holds no samples");
    return clip;
  } catch (const eng::DataError& e) {
    // Reports a reader error again as a fault of this table's field.
    r.Fail("file", e.what());
  }
}

Sound ReadSound(TuningReader& r, const std::filesystem::path& soundsDir) {
  Sound s;
  s.name = r.Name("name");
  s.clip = ReadClip(r.Object("clip"), soundsDir);
  s.volume = r.FloatIn("volume", 0, 1);
  s.pitch = r.FloatIn("pitch", -3, 3);
  if (s.pitch == 0) r.Fail("pitch", "must not be 0 (the sound would never move)");
  s.loop = r.Bool("loop");
  r.Done();
  return s;
}

}  // namespace

std::vector<Sound> LoadSounds(const std::filesystem::path& file, const std::filesystem::path& soundsDir) {
  std::vector<Sound> sounds;
  // Returns the name from the element just stored.
  ReadNamedTable(file, "sounds", kMaxFileSize,
                 [&](TuningReader& r) { return sounds.emplace_back(ReadSound(r, soundsDir)).name; });
  return sounds;
}
