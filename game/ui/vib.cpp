/*
 * Builds the haptic effects from their table: LoadVibs passes each entry to ReadVib, which
 * collects its pulses through ReadPulse in file order.
 */
#include "game/ui/vib.h"

#include <nlohmann/json.hpp>

#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

namespace {

constexpr std::uintmax_t kMaxFileSize = 1u << 20;  // a table is a few kilobytes; refuse anything huge

eng::HapticPulse ReadPulse(TuningReader r) {
  eng::HapticPulse p;
  p.duration = r.Float("duration");
  // Checked apart from the read because 0 itself is refused here, whereas an intensity of 0 is
  // accepted.
  if (p.duration <= 0) r.Fail("duration", "must be above 0");
  p.intensity = r.FloatIn("intensity", 0, 1);
  p.pause = r.Has("pause") ? r.Float("pause") : 0.0f;
  if (p.pause < 0) r.Fail("pause", "must not be negative");
  r.Done();
  return p;
}

Vib ReadVib(TuningReader& r) {
  Vib v;
  v.name = r.Name("name");
  v.clip.name = v.name;
  v.strength = r.Has("strength") ? r.FloatIn("strength", 0, 1) : 1.0f;
  const nlohmann::json& pulses = r.Array("pulses", 1);
  // Each pulse gets its own reader whose path carries the index, so an error in the first pulse
  // names pulses[0] under its effect.
  for (std::size_t i = 0; i < pulses.size(); ++i)
    v.clip.pulses.push_back(ReadPulse(TuningReader(pulses[i], r.file(), r.FieldPath("pulses") + "[" + std::to_string(i) + "]")));
  r.Done();
  return v;
}

}  // namespace

std::vector<Vib> LoadVibs(const std::filesystem::path& file) {
  std::vector<Vib> vibs;
  ReadNamedTable(file, "vibs", kMaxFileSize, [&](TuningReader& r) { return vibs.emplace_back(ReadVib(r)).name; });
  return vibs;
}
