#pragma once
// DataOfBuyButton: the buy-scraper button, by buy level k (from 0). Asset: data/tuning/DataOfBuyButton.json.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/tuning/inf_list.h"

struct DataOfBuyButton {
  // Icon names of a scraper by level, index L - 1 (picture k shows a level k + 1 scraper). The
  // scene builder resolves each name to a picture. Read it through SpriteOf.
  std::vector<std::string> sprites;
  InfList<int> buttonPrices;  // price of one level-1 scraper at buy level k, the same for every purchase of the level
  InfList<int> buyCounts;     // purchases at buy level k after which the button moves to level k + 1
  // Buy places a scraper this many levels below the highest on the board (at least level 1), at
  // the tier's price times the level-1 scrapers it stands for (game/rules/economy_rules.h), so
  // purchases keep pace with the board; 1000 (or a board of level-1s) always places level 1.
  int buyLevelsBelowHighest = 1000;

  // Picture `index`, held to the list: a level past the last picture shows the last one, a
  // damaged one below the first the first. Empty text when there are no pictures.
  const std::string& SpriteOf(long long index) const;

  static constexpr const char* kAssetName = "DataOfBuyButton";

  static DataOfBuyButton Load(const std::filesystem::path& file);
  static DataOfBuyButton FromJson(const nlohmann::json& json, const std::string& file);
  nlohmann::ordered_json ToJson() const;
  void Save(const std::filesystem::path& file) const;
};
