/*
 * Picks the data folder and reads the assets under it into one GameData, handed out as a shared
 * pointer to const.
 */
#include "game/scene/game_data.h"

#include <cstdlib>
#include <string>

#ifndef SHAVINGS_DATA_DIR
#define SHAVINGS_DATA_DIR "data"
#endif

std::filesystem::path DefaultGameDataDir() {
  // A variable that is set but empty counts as unset and falls through to the compiled-in folder.
  if (const char* env = std::getenv("SHAVINGS_DATA"); env && *env) return env;
  return SHAVINGS_DATA_DIR;
}

std::shared_ptr<const GameData> LoadGameData(const std::filesystem::path& dir) {
  auto data = std::make_shared<GameData>();
  data->dir = dir;
  data->tuning = LoadTuning(dir / "tuning");
  data->dataOfBlocks = DataOfBlocks::Load(dir / "tuning" / (std::string(DataOfBlocks::kAssetName) + ".json"));
  data->levelScriptable = LevelScriptable::Load(dir / "tuning" / "LevelScriptable.json");
  data->levelScriptable.levelsDir = dir / "levels";
  data->levelScriptable.authoring = false;
  data->vibs = LoadVibs(dir / "tuning" / kHapticEffectsFile);
  data->sounds = LoadSounds(dir / "tuning" / kSoundsFile, dir / "sounds");
  // The number of price lists comes from the tuning, so the tuning must be loaded before this
  // call.
  data->incremental = IncrementalPanel::Load(dir / "tuning" / "Incremental.json", data->tuning.priceLists.size());
  data->market = MarketAssets::Load(dir / "tuning");
  return data;
}
