#pragma once
// LevelIncome: a level sheet. Asset: data/tuning/LevelIncome.json.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

struct LevelIncome {
  // Names of level templates; the scene builder resolves them. The level system copies the list at start.
  std::vector<std::string> LevelPrefabs;
  std::vector<int> IncomeList;  // an income figure per level; nothing in the game reads it

  static constexpr const char* kAssetName = "LevelIncome";

  static LevelIncome Load(const std::filesystem::path& file);
  static LevelIncome FromJson(const nlohmann::json& json, const std::string& file);
  nlohmann::ordered_json ToJson() const;
  void Save(const std::filesystem::path& file) const;
};
