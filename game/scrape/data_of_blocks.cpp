/*
 * Reads the block kind table from JSON, checks it and writes it back. Loading runs in two stages:
 * parsing checks field names and types and stops at the first problem, then validation checks the
 * values against the block kinds. Lookups depend on that second stage, because a record is found
 * purely by its position in the list. Parsing alone therefore yields a table that may have the
 * wrong length or order.
 */
#include "game/scrape/data_of_blocks.h"

#include <nlohmann/json.hpp>

#include "engine/base/errors.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"

namespace {

using nlohmann::json;

constexpr int kMaxBlockLength = 100;
// Coins for one block: a column of the largest level table, every block paying this, still sums
// within 32 bits (kMaxLevelRows x this stays far below 2^31).
constexpr int kMaxBlockCoins = 1'000'000;

// TuningReader has no reader for booleans, so the flag is taken out of a copy of the record and
// read here; the reader then checks the rest, unknown fields included.
SomeCustomClass RecordFromJson(const json& value, const std::string& file, const std::string& path) {
  json plain = value;
  // Erasing by key throws the JSON library's own type error on a non-object, so the erase is
  // guarded and a wrong type is left for the reader, which reports it with file and path.
  const bool isObject = value.is_object();
  if (isObject) plain.erase("KAZILABILIR_MI");
  TuningReader r(plain, file, path);  // fails on a non-object
  SomeCustomClass c;
  c.NAME = r.String("NAME");
  c.KAZIMA_HIZI = r.Float("KAZIMA_HIZI");
  c.UZUNLUGU_KAC_BLOK = r.Int("UZUNLUGU_KAC_BLOK");
  c.HASAR = r.Int("HASAR");
  // The flag is looked up in the untouched value, since the copy has already lost it.
  const auto flag = value.find("KAZILABILIR_MI");
  if (flag == value.end()) r.Fail("KAZILABILIR_MI", "missing");
  if (!flag->is_boolean()) r.Fail("KAZILABILIR_MI", "expected true or false");
  c.KAZILABILIR_MI = flag->get<bool>();
  c.PARA = r.Int("PARA");
  r.Done();
  return c;
}

[[noreturn]] void FailAt(const std::string& file, const std::string& path, const std::string& what) {
  throw eng::DataError(file + ": field '" + path + "': " + what);
}

}  // namespace

const SomeCustomClass& DataOfBlocks::Of(BlockType type) const {
  const int i = static_cast<int>(type);
  // The cast to int lets a negative kind be caught before it turns into a huge unsigned index.
  if (i < 0 || i >= static_cast<int>(list.size()))
    throw eng::IndexError("the block kind table has no record for kind " + BlockTypeName(i) + " (it holds " +
                          std::to_string(list.size()) + ")");
  return list[static_cast<std::size_t>(i)];
}

DataOfBlocks DataOfBlocks::FromJson(const json& value, const std::string& file) {
  json plain = value;
  if (value.is_object()) plain.erase("list");
  TuningReader top(plain, file);
  const auto it = value.find("list");
  if (it == value.end()) top.Fail("list", "missing");
  if (!it->is_array()) top.Fail("list", "expected an array of records");
  // With "list" already taken out of the copy, any field still there is an unknown one.
  top.Done();
  DataOfBlocks d;
  // A new table starts with two blank records; left in place, they would shift the first parsed
  // record to index 2.
  d.list.clear();
  for (std::size_t i = 0; i < it->size(); ++i)
    d.list.push_back(RecordFromJson((*it)[i], file, "list[" + std::to_string(i) + "]"));
  return d;
}

void DataOfBlocks::Validate(const std::string& file) const {
  // The length is checked first because the loop below indexes up to kBlockTypeCount without
  // further checks.
  if (list.size() != static_cast<std::size_t>(kBlockTypeCount))
    FailAt(file, "list", "expected one record per block kind (" + std::to_string(kBlockTypeCount) + "), found " +
                             std::to_string(list.size()));
  for (int i = 0; i < kBlockTypeCount; ++i) {
    const SomeCustomClass& c = list[static_cast<std::size_t>(i)];
    const std::string at = "list[" + std::to_string(i) + "].";
    // Ties position to kind: two swapped records have valid numbers but fail here.
    if (c.NAME != BlockTypeName(i)) FailAt(file, at + "NAME", "record " + std::to_string(i) + " is the kind " + BlockTypeName(i) + ", found \"" + c.NAME + "\"");
    // Written as a negated comparison so that NaN is rejected as well as zero and negative speeds.
    if (c.KAZILABILIR_MI && !(c.KAZIMA_HIZI > 0)) FailAt(file, at + "KAZIMA_HIZI", "a scrapable kind needs a speed above 0");
    if (c.UZUNLUGU_KAC_BLOK < 1 || c.UZUNLUGU_KAC_BLOK > kMaxBlockLength)
      FailAt(file, at + "UZUNLUGU_KAC_BLOK", "expected a length from 1 to " + std::to_string(kMaxBlockLength));
    if (c.HASAR < 0) FailAt(file, at + "HASAR", "damage must not be negative");
    if (c.PARA < 0 || c.PARA > kMaxBlockCoins)
      FailAt(file, at + "PARA", "expected coins from 0 to " + std::to_string(kMaxBlockCoins));
  }
}

nlohmann::ordered_json DataOfBlocks::ToJson() const {
  // The ordered JSON type keeps insertion order, so fields are written in the order assigned here.
  nlohmann::ordered_json records = nlohmann::ordered_json::array();
  for (const SomeCustomClass& c : list) {
    nlohmann::ordered_json r = nlohmann::ordered_json::object();
    r["NAME"] = c.NAME;
    r["KAZIMA_HIZI"] = c.KAZIMA_HIZI;
    r["UZUNLUGU_KAC_BLOK"] = c.UZUNLUGU_KAC_BLOK;
    r["HASAR"] = c.HASAR;
    r["KAZILABILIR_MI"] = c.KAZILABILIR_MI;
    r["PARA"] = c.PARA;
    records.push_back(std::move(r));
  }
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["list"] = std::move(records);
  return j;
}

DataOfBlocks DataOfBlocks::Load(const std::filesystem::path& file) {
  DataOfBlocks d = FromJson(ReadTuningFile(file), file.string());
  d.Validate(file.string());
  return d;
}

void DataOfBlocks::Save(const std::filesystem::path& file) const { WriteTuningFile(file, ToJson()); }
