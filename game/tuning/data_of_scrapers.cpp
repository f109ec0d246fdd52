/*
 * Moves the scraper strength curves between their JSON file and the struct, using the same four
 * keys in both directions.
 */
#include "game/tuning/data_of_scrapers.h"

#include <nlohmann/json.hpp>

#include "game/tuning/inf_list_json.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

DataOfScrapers DataOfScrapers::FromJson(const nlohmann::json& json, const std::string& file) {
  TuningReader r(json, file);
  DataOfScrapers d;
  d.GeneralScrapeSpeed = r.Float("GeneralScrapeSpeed");
  // Health is an int curve, so continuing it by ratio truncates at each step: 10, 15 goes on as
  // 22, 33, where a float curve would give 22.5, 33.75.
  d.scraperHealts = r.IntInfList("scraperHealts");
  d.scrapeSpeeds = r.FloatInfList("scrapeSpeeds");
  d.damagesToBoss = r.FloatInfList("damagesToBoss");
  r.Done();
  return d;
}

nlohmann::ordered_json DataOfScrapers::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["GeneralScrapeSpeed"] = static_cast<double>(GeneralScrapeSpeed);
  j["scraperHealts"] = InfListToJson(scraperHealts);
  j["scrapeSpeeds"] = InfListToJson(scrapeSpeeds);
  j["damagesToBoss"] = InfListToJson(damagesToBoss);
  return j;
}

// The path is also passed as text so that a data error can name the file.
DataOfScrapers DataOfScrapers::Load(const std::filesystem::path& file) { return FromJson(ReadTuningFile(file), file.string()); }
void DataOfScrapers::Save(const std::filesystem::path& file) const { WriteTuningFile(file, ToJson()); }
