/*
 * Converts the merge board's settings between JSON and the struct. Two keys are read
 * unconditionally and two only when present, but ToJson writes all four, so saving a loaded file
 * adds the optional ones.
 */
#include "game/tuning/data_of_grids.h"

#include <nlohmann/json.hpp>

#include "game/tuning/inf_list_json.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

DataOfGrids DataOfGrids::FromJson(const nlohmann::json& json, const std::string& file) {
  TuningReader r(json, file);
  DataOfGrids d;
  d.levelNosOfAddingRow = r.IntInfList("levelNosOfAddingRow");
  d.trashOpenLevel = r.Int("trashOpenLevel");
  if (r.Has("giftLevelsBelowHighest")) {
    d.giftLevelsBelowHighest = r.Int("giftLevelsBelowHighest");
    // The sign is checked here because Int is called without bounds, unlike FloatIn below; 0 is
    // accepted.
    if (d.giftLevelsBelowHighest < 0) r.Fail("giftLevelsBelowHighest", "must be 0 or more");
  }
  if (r.Has("trashRefundShare")) d.trashRefundShare = r.FloatIn("trashRefundShare", 0, 1);
  r.Done();
  return d;
}

nlohmann::ordered_json DataOfGrids::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["levelNosOfAddingRow"] = InfListToJson(levelNosOfAddingRow);
  j["trashOpenLevel"] = trashOpenLevel;
  j["giftLevelsBelowHighest"] = giftLevelsBelowHighest;
  // The float widens to double in JSON, so 0.1f is saved as roughly 0.100000001.
  j["trashRefundShare"] = trashRefundShare;
  return j;
}

DataOfGrids DataOfGrids::Load(const std::filesystem::path& file) { return FromJson(ReadTuningFile(file), file.string()); }
void DataOfGrids::Save(const std::filesystem::path& file) const { WriteTuningFile(file, ToJson()); }
