/*
 * Converts the level sheet to and from its JSON asset, with TuningReader checking the fields on
 * loading and WriteTuningFile replacing the file on saving.
 */
#include "game/tuning/level_income.h"

#include <nlohmann/json.hpp>

#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

LevelIncome LevelIncome::FromJson(const nlohmann::json& json, const std::string& file) {
  TuningReader r(json, file);
  LevelIncome d;
  d.LevelPrefabs = r.StringList("LevelPrefabs");
  d.IncomeList = r.IntList("IncomeList");
  // Must follow both reads, because it refuses any key not taken by then.
  r.Done();
  return d;
}

nlohmann::ordered_json LevelIncome::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["LevelPrefabs"] = LevelPrefabs;
  j["IncomeList"] = IncomeList;
  return j;
}

LevelIncome LevelIncome::Load(const std::filesystem::path& file) { return FromJson(ReadTuningFile(file), file.string()); }
void LevelIncome::Save(const std::filesystem::path& file) const { WriteTuningFile(file, ToJson()); }
