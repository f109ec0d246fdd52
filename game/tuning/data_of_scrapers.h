#pragma once
// DataOfScrapers: scraper strength by level. A scraper of level L reads index L - 1 of each curve.
// Asset: data/tuning/DataOfScrapers.json.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/tuning/inf_list.h"

struct DataOfScrapers {
  float GeneralScrapeSpeed = 1.0f;  // divides every block's scrape time, with the scraper's and block's speeds
  InfList<int> scraperHealts;       // health by level
  InfList<float> scrapeSpeeds;      // scrape speed by level
  InfList<float> damagesToBoss;     // damage dealt to the boss by level

  static constexpr const char* kAssetName = "DataOfScrapers";

  static DataOfScrapers Load(const std::filesystem::path& file);  // eng::DataError naming file and field
  static DataOfScrapers FromJson(const nlohmann::json& json, const std::string& file);
  nlohmann::ordered_json ToJson() const;
  void Save(const std::filesystem::path& file) const;  // atomic: temp file, then rename
};
