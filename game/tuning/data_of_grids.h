#pragma once
// DataOfGrids: the merge board. Asset: data/tuning/DataOfGrids.json.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/tuning/inf_list.h"

struct DataOfGrids {
  // Level numbers after which the board grows: one extra row for every entry (stored or continued)
  // smaller than the current level number, at most three. Must keep rising past its end.
  InfList<int> levelNosOfAddingRow;
  int trashOpenLevel = 10;  // first level number with the trash available
  // Gift boxes and chest scrapers come out between level 1 and this many levels below the
  // highest scraper on the board (at least level 1), so they follow what the player has merged
  // and never outgrow it.
  int giftLevelsBelowHighest = 0;
  // The trash pays this share of the cheapest price of the level-1 scrapers a scraper was
  // merged from: never more than was paid, so selling never makes coins.
  float trashRefundShare = 1;

  static constexpr const char* kAssetName = "DataOfGrids";

  static DataOfGrids Load(const std::filesystem::path& file);
  static DataOfGrids FromJson(const nlohmann::json& json, const std::string& file);
  nlohmann::ordered_json ToJson() const;
  void Save(const std::filesystem::path& file) const;
};
