#pragma once
// PriceList: the price ladder of one incremental upgrade; Values[level] is the price at that
// upgrade level, and the number of entries bounds the levels. Assets: data/tuning/PriceList<i>.json,
// one per upgrade, i from 0.
//
// The three authoring operations work in 32-bit integers and single precision as the editor did;
// products and sums past the int range saturate at INT_MIN / INT_MAX (a price never wraps negative),
// and a factor past the int range saturates before use.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

struct PriceList {
  std::vector<int> Values;      // price at each upgrade level, index = current level
  float TumListeyiCarp = 1.0f;  // the factor of MultipleValues ("multiply the whole list")
  int Adet = 100;               // the length the two continuation operations fill Values to ("count")

  // Longest ladder the continuations build; a larger Adet raises InvalidOperationError.
  static constexpr int kMaxAdet = 1'000'000;
  static constexpr const char* kAssetName = "PriceList";

  // Every entry times TumListeyiCarp truncated toward zero (so 1.5 changes nothing, 2.9 doubles).
  void MultipleValues();
  // Fills Values to Adet entries by the integer quotient of the last two entries; nothing with fewer
  // than two entries or Adet or more. A second-to-last entry of 0 has no quotient: it raises
  // InvalidOperationError and leaves Values unchanged.
  void ListeyiDevamEttirOran();
  // Fills Values to Adet entries by the difference of the last two entries (same bounds).
  void ListeyiDevamEttirFark();

  static PriceList Load(const std::filesystem::path& file);
  static PriceList FromJson(const nlohmann::json& json, const std::string& file);
  nlohmann::ordered_json ToJson() const;
  void Save(const std::filesystem::path& file) const;
};
