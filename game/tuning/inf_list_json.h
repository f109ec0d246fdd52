#pragma once
// The JSON form of a tuning list, as the assets store it:
//   {"additionMode": "FarkaGore", "list": [100, 200]}
// The mode is written by name (0 and 1 are read too); the reader side is TuningReader.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/tuning/inf_list.h"

nlohmann::ordered_json InfListToJson(const InfList<int>& list);
nlohmann::ordered_json InfListToJson(const InfList<float>& list);

// "FarkaGore" / "OranaGore"; nothing for any other stored value.
std::optional<std::string> ModeName(std::int32_t mode);
// The mode named `name`, or nothing.
std::optional<std::int32_t> ModeFromName(std::string_view name);
