/*
 * Reads the tuning, level, haptic, sound and market assets under one folder into a single
 * GameData, then the texts for the chosen language. Two steps depend on earlier ones: the upgrade
 * panel is loaded with the number of price lists, so the tuning comes first, and the texts come
 * last because the keys handed to them are gathered from the panel and the market.
 */
#include "game/scene/game_data.h"

#include <string>
#include <vector>

std::shared_ptr<const GameData> LoadGameData(const std::filesystem::path& dir, const std::string& language) {
  auto data = std::make_shared<GameData>();
  data->dir = dir;
  data->tuning = LoadTuning(dir / "tuning");
  data->dataOfBlocks = DataOfBlocks::Load(dir / "tuning" / (std::string(DataOfBlocks::kAssetName) + ".json"));
  data->levelScriptable = LevelScriptable::Load(dir / "tuning" / "LevelScriptable.json");
  // Set after the load, since assigning the loaded asset replaces the whole member.
  data->levelScriptable.levelsDir = dir / "levels";
  data->levelScriptable.authoring = false;
  data->vibs = LoadVibs(dir / "tuning" / kHapticEffectsFile);
  data->dropFeel = LoadDropFeel(dir / "tuning" / kDropFeelFile);
  data->sounds = LoadSounds(dir / "tuning" / kSoundsFile, dir / "sounds");
  data->incremental = IncrementalPanel::Load(dir / "tuning" / "Incremental.json", data->tuning.priceLists.size());
  data->market = MarketAssets::Load(dir / "tuning");
  // The texts the data names: the upgrades' captions and the market items' names.
  std::vector<DataText> named;
  const std::string incremental = (dir / "tuning" / "Incremental.json").string();
  // Each key travels with its place in the data, ending in "Incremental.json: upgrades[0].caption"
  // for the first button.
  for (std::size_t i = 0; i < data->incremental.upgrades.size(); ++i)
    named.push_back(
        {data->incremental.upgrades[i].caption, incremental + ": upgrades[" + std::to_string(i) + "].caption"});
  const std::string catalogue = (dir / "tuning" / (std::string(MarketAssets::kCatalogueName) + ".json")).string();
  for (std::size_t i = 0; i < data->market.marketItems.size(); ++i)
    named.push_back({MarketItemTextKey(data->market.marketItems[i].name),
                     catalogue + ": marketItems[" + std::to_string(i) + "].name"});
  data->texts = TextTable::Load(dir / "texts", language, &named);
  return data;
}
