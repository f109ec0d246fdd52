/*
 * Builds the JSON object of a tuning list and maps its two addition modes between stored number
 * and name. Both public overloads run through one template, which puts the mode ahead of the
 * entries; TuningReader uses ModeFromName on the way back.
 */
#include "game/tuning/inf_list_json.h"

#include <nlohmann/json.hpp>

namespace {

template <class T>
nlohmann::ordered_json ToJson(const InfList<T>& list) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  const auto mode = static_cast<std::int32_t>(list.additionMode);
  // A mode that has no name is kept as its plain number instead of failing the conversion.
  if (auto name = ModeName(mode)) {
    out["additionMode"] = *name;
  } else {
    out["additionMode"] = mode;
  }
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const T& v : list.Entries()) {
    if constexpr (std::is_same_v<T, float>) {
      // Widening is exact, so 0.1f becomes 0.10000000149011612 here; FormatTuningJson narrows it
      // again and prints 0.1.
      entries.push_back(static_cast<double>(v));
    } else {
      entries.push_back(v);
    }
  }
  out["list"] = std::move(entries);
  return out;
}

}  // namespace

nlohmann::ordered_json InfListToJson(const InfList<int>& list) { return ToJson(list); }
nlohmann::ordered_json InfListToJson(const InfList<float>& list) { return ToJson(list); }

std::optional<std::string> ModeName(std::int32_t mode) {
  if (mode == static_cast<std::int32_t>(InfList<int>::Mode::FarkaGore)) return "FarkaGore";
  if (mode == static_cast<std::int32_t>(InfList<int>::Mode::OranaGore)) return "OranaGore";
  return std::nullopt;
}

std::optional<std::int32_t> ModeFromName(std::string_view name) {
  if (name == "FarkaGore") return static_cast<std::int32_t>(InfList<int>::Mode::FarkaGore);
  if (name == "OranaGore") return static_cast<std::int32_t>(InfList<int>::Mode::OranaGore);
  return std::nullopt;
}
