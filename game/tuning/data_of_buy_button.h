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
  InfList<int> buttonPrices;  // price of one scraper at buy level k, the same for every purchase of the level
  InfList<int> buyCounts;     // purchases at buy level k after which the button moves to level k + 1
  // A failed drop pays at least this many scrapers at the current price, so every retry can buy
  // progress (0: it pays only what its blocks paid).
  float failedDropMinimum = 0;
  // A failed drop pays at least this share of what the health it fell short by costs the player
  // now, in purchases or health upgrade levels, whichever is cheaper (game/core/health_cost.h): a
  // near miss buys little, a far one much, and every retry closes about that share of the gap
  // (0: no such payout).
  float failedDropShortfallShare = 0;
  // Each further failed drop of the same level pays this much more of the shortfall, up to all of
  // it: a first miss leaves most of the gap to the player, a level failed again and again pays its
  // way through (0: every failed drop pays failedDropShortfallShare).
  float failedDropShareStep = 0;
  // The share the k-th failed drop in a row of a level pays (k from 1).
  double FailedDropShareOf(int failedDrops) const;

  // Picture `index`, held to the list: a level past the last picture shows the last one, a
  // damaged one below the first the first. Empty text when there are no pictures.
  const std::string& SpriteOf(long long index) const;

  static constexpr const char* kAssetName = "DataOfBuyButton";

  static DataOfBuyButton Load(const std::filesystem::path& file);
  static DataOfBuyButton FromJson(const nlohmann::json& json, const std::string& file);
  nlohmann::ordered_json ToJson() const;
  void Save(const std::filesystem::path& file) const;
};
