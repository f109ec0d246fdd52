/*
 * Reads the boss health table from its JSON file and writes it back, with FromJson and ToJson
 * using the same single key.
 */
#include "game/tuning/data_of_boss.h"

#include <nlohmann/json.hpp>

#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

DataOfBoss DataOfBoss::FromJson(const nlohmann::json& json, const std::string& file) {
  TuningReader r(json, file);
  DataOfBoss d;
  // A plain list has no continuation: with three entries, index 2 is the last one that can be
  // read.
  d.BossHealts = r.IntList("BossHealts");
  r.Done();
  return d;
}

nlohmann::ordered_json DataOfBoss::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["BossHealts"] = BossHealts;
  return j;
}

DataOfBoss DataOfBoss::Load(const std::filesystem::path& file) { return FromJson(ReadTuningFile(file), file.string()); }
void DataOfBoss::Save(const std::filesystem::path& file) const { WriteTuningFile(file, ToJson()); }
