/*
 * Turns the buy button's tuning between JSON and a struct, with FromJson and ToJson sharing the
 * same four keys, and picks a sprite name for any index.
 */
#include "game/tuning/data_of_buy_button.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/tuning/inf_list_json.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

DataOfBuyButton DataOfBuyButton::FromJson(const nlohmann::json& json, const std::string& file) {
  TuningReader r(json, file);
  DataOfBuyButton d;
  d.sprites = r.StringList("sprites");
  d.buttonPrices = r.IntInfList("buttonPrices");
  d.buyCounts = r.IntInfList("buyCounts");
  // Optional key: without it the struct's initial value stays.
  if (r.Has("buyLevelsBelowHighest")) {
    d.buyLevelsBelowHighest = r.Int("buyLevelsBelowHighest");
    if (d.buyLevelsBelowHighest < 0) r.Fail("buyLevelsBelowHighest", "expected 0 or more levels");
  }
  r.Done();
  return d;
}

const std::string& DataOfBuyButton::SpriteOf(long long index) const {
  static const std::string kNone;
  // Must precede the clamp, whose upper bound would be -1, below its lower bound.
  if (sprites.empty()) return kNone;
  // With three sprites, index -2 gives entry 0 and 7 gives entry 2.
  return sprites[std::size_t(std::clamp<long long>(index, 0, static_cast<long long>(sprites.size()) - 1))];
}

nlohmann::ordered_json DataOfBuyButton::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["sprites"] = sprites;
  j["buttonPrices"] = InfListToJson(buttonPrices);
  j["buyCounts"] = InfListToJson(buyCounts);
  // Written even when the loaded file lacked it.
  j["buyLevelsBelowHighest"] = buyLevelsBelowHighest;
  return j;
}

DataOfBuyButton DataOfBuyButton::Load(const std::filesystem::path& file) { return FromJson(ReadTuningFile(file), file.string()); }
void DataOfBuyButton::Save(const std::filesystem::path& file) const { WriteTuningFile(file, ToJson()); }
