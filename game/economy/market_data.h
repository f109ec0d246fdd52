#pragma once
// MarketData: the market's per-level table of upgrade prices and values, one LevelList per level
// and in it one Upgrade per catalogue item. Asset: data/tuning/MarketData.json
//   {"levels": [{"items": [{"priceList": [100, 200], "valueList": [1.0, 1.5]}, ...]}, ...]}
// An Upgrade's index is its position among its level's items: upgrade k belongs to catalogue item k.
// Nothing in play reads the table; the market's captions name its entries.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

struct MarketItem;

struct MarketData {
  struct Upgrade {
    std::vector<int> priceList;
    std::vector<float> valueList;
    int index = 0;  // the catalogue item it belongs to; given when the upgrade is made

    Upgrade() = default;
    explicit Upgrade(int index) : index(index) {}

    // The name of catalogue item `index` of the scene's MarketManager.
    std::string GetLabelName() const;
    // The same in a given catalogue; an index outside it answers a caption saying so.
    std::string GetLabelName(const std::vector<MarketItem>& catalogue) const;
  };

  struct LevelList {
    std::vector<Upgrade> items;

    static std::string GetLevelLabelName() { return " Level"; }
  };

  std::vector<LevelList> levels;

  static constexpr const char* kAssetName = "MarketData";  // also the asset's default file name

  // The largest number of items any level holds (the catalogue must have at least as many).
  std::size_t MaxItemsPerLevel() const;

  static MarketData Load(const std::filesystem::path& file);
  static MarketData FromJson(const nlohmann::json& json, const std::string& file);
  nlohmann::ordered_json ToJson() const;
  void Save(const std::filesystem::path& file) const;
};
