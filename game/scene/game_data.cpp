#include "game/scene/game_data.h"

#include <cstdlib>
#include <string>

#ifndef SHAVINGS_DATA_DIR
#define SHAVINGS_DATA_DIR "data"
#endif

#ifndef SHAVINGS_INSTALLED_DATA
#define SHAVINGS_INSTALLED_DATA "../share/shavings"
#endif

std::filesystem::path DefaultGameDataDir() {
  if (const char* env = std::getenv("SHAVINGS_DATA"); env && *env) return env;
#ifndef __EMSCRIPTEN__
  // An installed executable finds its data beside it (bin/ and share/shavings/ under one
  // prefix), whatever the working directory; a build tree's has none and plays the source's.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = (exe.parent_path() / SHAVINGS_INSTALLED_DATA).lexically_normal();
    if (std::filesystem::is_regular_file(installed / "tuning" / "LevelScriptable.json", ec)) return installed;
  }
#endif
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
  data->dropFeel = LoadDropFeel(dir / "tuning" / kDropFeelFile);
  data->sounds = LoadSounds(dir / "tuning" / kSoundsFile, dir / "sounds");
  data->incremental = IncrementalPanel::Load(dir / "tuning" / "Incremental.json", data->tuning.priceLists.size());
  data->market = MarketAssets::Load(dir / "tuning");
  return data;
}
