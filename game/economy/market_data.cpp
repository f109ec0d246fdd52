/*
 * Turns the market table from JSON into nested lists and back, and captions its entries. FromJson
 * goes down level by level and item by item, opening a TuningReader with its own path for each
 * object, so a complaint about a value can say where it stands. An upgrade's index is not part of
 * the JSON but comes from its position, so reordering a level's items ties their prices to other
 * catalogue items.
 */
#include "game/economy/market_data.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/economy/market_item.h"
#include "game/economy/market_manager.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

namespace {

// Checks each number as a double before narrowing it, since casting a value beyond the float range
// is undefined: 1e39 is a finite double but lies above FLT_MAX (about 3.4e38), so it is refused.
std::vector<float> FloatList(TuningReader& r, std::string_view key) {
  const nlohmann::json& list = r.Array(key);
  std::vector<float> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string entry = std::string(key) + "[" + std::to_string(i) + "]";
    if (!list[i].is_number()) r.Fail(entry, "expected a number");
    const double d = list[i].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) r.Fail(entry, "expected a number within the float range");
    out.push_back(static_cast<float>(d));
  }
  return out;
}

}  // namespace

std::string MarketData::Upgrade::GetLabelName(const std::vector<MarketItem>& catalogue) const {
  // In a catalogue of three, 2 is the last index with a name; 3 and -1 both get the fallback
  // caption.
  if (index < 0 || static_cast<std::size_t>(index) >= catalogue.size())
    return "Item " + std::to_string(index) + " (not in the catalogue)";
  return catalogue[static_cast<std::size_t>(index)].name;
}

std::string MarketData::Upgrade::GetLabelName() const {
  // Stands in for the catalogue when the scene has no manager, so that every index gets the
  // fallback caption.
  static const std::vector<MarketItem> none;
  const MarketManager* manager = MarketManager::Ins().get();
  return GetLabelName(manager ? manager->marketItems : none);
}

std::size_t MarketData::MaxItemsPerLevel() const {
  std::size_t n = 0;
  for (const LevelList& level : levels) n = std::max(n, level.items.size());
  return n;
}

MarketData MarketData::FromJson(const nlohmann::json& json, const std::string& file) {
  TuningReader r(json, file);
  MarketData d;
  const nlohmann::json& levels = r.Array("levels");
  r.Done();
  for (std::size_t l = 0; l < levels.size(); ++l) {
    TuningReader level(levels[l], file, "levels[" + std::to_string(l) + "]");
    const nlohmann::json& items = level.Array("items");
    level.Done();
    LevelList& list = d.levels.emplace_back();
    for (std::size_t k = 0; k < items.size(); ++k) {
      TuningReader u(items[k], file, level.FieldPath("items") + "[" + std::to_string(k) + "]");
      Upgrade& upgrade = list.items.emplace_back(static_cast<int>(k));
      upgrade.priceList = u.IntList("priceList");
      upgrade.valueList = FloatList(u, "valueList");
      u.Done();
    }
  }
  return d;
}

nlohmann::ordered_json MarketData::ToJson() const {
  // Made an array outright: a default json value is null, and a table without levels has to write
  // [].
  nlohmann::ordered_json levelsJson = nlohmann::ordered_json::array();
  for (const LevelList& level : levels) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const Upgrade& u : level.items) {
      nlohmann::ordered_json j = nlohmann::ordered_json::object();
      j["priceList"] = u.priceList;
      nlohmann::ordered_json values = nlohmann::ordered_json::array();
      // Widening to double is exact, so narrowing on reload gives the same float back, though 0.1f
      // is then 0.10000000149011612.
      for (float v : u.valueList) values.push_back(static_cast<double>(v));
      j["valueList"] = values;
      items.push_back(j);
    }
    nlohmann::ordered_json l = nlohmann::ordered_json::object();
    l["items"] = items;
    levelsJson.push_back(l);
  }
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["levels"] = levelsJson;
  return j;
}

MarketData MarketData::Load(const std::filesystem::path& file) { return FromJson(ReadTuningFile(file), file.string()); }
void MarketData::Save(const std::filesystem::path& file) const { WriteTuningFile(file, ToJson()); }
