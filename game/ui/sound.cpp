#include "game/ui/sound.h"

#include <memory>

#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

namespace {

constexpr std::uintmax_t kMaxFileSize = 1u << 20;  // a table is a few kilobytes; refuse anything huge

eng::AudioClipPtr ReadClip(TuningReader r) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = r.Name("name");
  clip->length = r.Float("length");
  if (clip->length <= 0) r.Fail("length", "must be above 0");
  r.Done();
  return clip;
}

Sound ReadSound(TuningReader& r) {
  Sound s;
  s.name = r.Name("name");
  s.clip = ReadClip(r.Object("clip"));
  s.volume = r.FloatIn("volume", 0, 1);
  s.pitch = r.FloatIn("pitch", -3, 3);
  if (s.pitch == 0) r.Fail("pitch", "must not be 0 (the sound would never move)");
  s.loop = r.Bool("loop");
  r.Done();
  return s;
}

}  // namespace

std::vector<Sound> LoadSounds(const std::filesystem::path& file) {
  std::vector<Sound> sounds;
  ReadNamedTable(file, "sounds", kMaxFileSize, [&](TuningReader& r) { return sounds.emplace_back(ReadSound(r)).name; });
  return sounds;
}
