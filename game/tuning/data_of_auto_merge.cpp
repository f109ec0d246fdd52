/*
 * Turns the auto-merge settings into JSON and back: Load parses a file and hands the result to
 * FromJson, while Save writes what ToJson builds.
 */
#include "game/tuning/data_of_auto_merge.h"

#include <nlohmann/json.hpp>

#include "game/tuning/inf_list_json.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

DataOfAutoMerge DataOfAutoMerge::FromJson(const nlohmann::json& json, const std::string& file) {
  TuningReader r(json, file);
  DataOfAutoMerge d;
  d.mergeCount = r.Int("mergeCount");
  d.prices = r.IntInfList("prices");
  r.Done();
  return d;
}

nlohmann::ordered_json DataOfAutoMerge::ToJson() const {
  // An ordered object keeps keys in insertion order, so the saved file follows the order of these
  // assignments.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["mergeCount"] = mergeCount;
  j["prices"] = InfListToJson(prices);
  return j;
}

DataOfAutoMerge DataOfAutoMerge::Load(const std::filesystem::path& file) { return FromJson(ReadTuningFile(file), file.string()); }
void DataOfAutoMerge::Save(const std::filesystem::path& file) const { WriteTuningFile(file, ToJson()); }
