#pragma once
// DataOfBlocks: the block kind table, one SomeCustomClass record per BlockType, indexed by the
// kind's value. Asset: data/tuning/DataOfBlocks.json, {"list": [record, ...]}.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/scrape/block_type.h"

// One kind's numbers, fields in their authored order.
struct SomeCustomClass {
  std::string NAME;               // label of the kind
  float KAZIMA_HIZI = 0;          // scrape speed factor; larger scrapes faster (scraping divides by it)
  int UZUNLUGU_KAC_BLOK = 0;      // length in block units; 2 units of height per length unit
  int HASAR = 0;                  // damage dealt to each scraper that reaches the block
  bool KAZILABILIR_MI = false;    // peeled off (true) or only reached (false)
  int PARA = 0;                   // coins for scraping one block of the kind
};

struct DataOfBlocks {
  // A newly created table holds two records with every field zero or empty.
  std::vector<SomeCustomClass> list = std::vector<SomeCustomClass>(2);

  static constexpr const char* kAssetName = "DataOfBlocks";

  // The record of `type`; eng::IndexError when the table has none.
  const SomeCustomClass& Of(BlockType type) const;

  // FromJson, then Validate. Every problem is an eng::DataError naming the file and the field.
  static DataOfBlocks Load(const std::filesystem::path& file);
  // Field names and types only; an unknown or missing field is an error.
  static DataOfBlocks FromJson(const nlohmann::json& json, const std::string& file);
  // What play relies on: one record per BlockType (ten), named after its kind; scrapable kinds
  // scrape at a positive speed; lengths 1 to 100; damage and coins not negative.
  void Validate(const std::string& file) const;
  nlohmann::ordered_json ToJson() const;
  void Save(const std::filesystem::path& file) const;  // atomic: temp file, then rename
};
