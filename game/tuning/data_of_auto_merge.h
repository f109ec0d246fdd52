#pragma once
// DataOfAutoMerge: the auto-merge button. Asset: data/tuning/DataOfAutoMerge.json.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/tuning/inf_list.h"

struct DataOfAutoMerge {
  int mergeCount = 0;   // automatic merges one purchase grants (the pack size)
  InfList<int> prices;  // price of the next pack, index = packs bought so far

  static constexpr const char* kAssetName = "DataOfAutoMerge";

  static DataOfAutoMerge Load(const std::filesystem::path& file);
  static DataOfAutoMerge FromJson(const nlohmann::json& json, const std::string& file);
  nlohmann::ordered_json ToJson() const;
  void Save(const std::filesystem::path& file) const;
};
