#pragma once
// DataOfBoss: boss strength. Asset: data/tuning/DataOfBoss.json.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

struct DataOfBoss {
  // Full health of the boss by boss index (the level's position among the boss levels, capped at
  // the last boss model). A plain list: read it with eng::At, since an index past its end is an error.
  std::vector<int> BossHealts;

  static constexpr const char* kAssetName = "DataOfBoss";

  static DataOfBoss Load(const std::filesystem::path& file);
  static DataOfBoss FromJson(const nlohmann::json& json, const std::string& file);
  nlohmann::ordered_json ToJson() const;
  void Save(const std::filesystem::path& file) const;
};
