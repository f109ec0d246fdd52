/*
 * Loads and saves the buy button's settings and answers two questions about them: the share a
 * failed drop pays and the picture for an index. Both answers are computed from the loaded fields
 * on each call and change nothing.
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
  // The three failed-drop keys are optional; an absent one keeps its default of 0, which turns
  // that payout or growth off.
  if (r.Has("failedDropMinimum")) d.failedDropMinimum = r.FloatIn("failedDropMinimum", 0, 100);
  if (r.Has("failedDropShortfallShare"))
    d.failedDropShortfallShare = r.FloatIn("failedDropShortfallShare", 0, 10);
  if (r.Has("failedDropShareStep")) d.failedDropShareStep = r.FloatIn("failedDropShareStep", 0, 10);
  r.Done();
  return d;
}

double DataOfBuyButton::FailedDropShareOf(int failedDrops) const {
  const double share = double(failedDropShortfallShare);
  // With share 0.5 and step 0.25, drops 1, 2 and 3 give 0.5, 0.75 and 1.0, and later ones stay at
  // 1.0. A count of 0 or less is treated as the first drop.
  const double grown = share + double(failedDropShareStep) * std::max(failedDrops - 1, 0);
  // The step raises the share to the whole shortfall and no further; a share authored above it stays.
  return failedDropShareStep > 0 ? std::max(share, std::min(grown, 1.0)) : share;
}

const std::string& DataOfBuyButton::SpriteOf(long long index) const {
  static const std::string kNone;
  // This must come before the clamp, whose upper bound would be -1 for an empty list. The static
  // string gives the returned reference something that outlives the call.
  if (sprites.empty()) return kNone;
  return sprites[std::size_t(std::clamp<long long>(index, 0, static_cast<long long>(sprites.size()) - 1))];
}

nlohmann::ordered_json DataOfBuyButton::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["sprites"] = sprites;
  j["buttonPrices"] = InfListToJson(buttonPrices);
  j["buyCounts"] = InfListToJson(buyCounts);
  j["failedDropMinimum"] = failedDropMinimum;
  j["failedDropShortfallShare"] = failedDropShortfallShare;
  j["failedDropShareStep"] = failedDropShareStep;
  return j;
}

DataOfBuyButton DataOfBuyButton::Load(const std::filesystem::path& file) { return FromJson(ReadTuningFile(file), file.string()); }
void DataOfBuyButton::Save(const std::filesystem::path& file) const { WriteTuningFile(file, ToJson()); }
