// shavings-levels: the level authoring tool. Everything is in RunLevelTool; this prints its
// answer, and gives `check` the tuning loaders, which sit above the level code.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/economy/incremental.h"
#include "game/economy/market_manager.h"
#include "game/level/level_tool.h"
#include "game/scene/game_data.h"
#include "game/scrape/data_of_blocks.h"
#include "game/tuning/text_table.h"
#include "game/tuning/tuning_set.h"
#include "game/ui/sound.h"
#include "game/ui/vib.h"

namespace {

namespace fs = std::filesystem;

// The languages of data/texts besides English, in name order.
std::vector<std::string> OtherLanguages(const fs::path& texts) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(texts, ec))
    if (e.path().extension() == ".json" && e.path().stem() != TextTable::kDefaultLanguage)
      out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Each tuning asset and the texts read on their own, so one broken file does not hide the next;
// the whole start-up load last (in every language), for what only the assets together can get
// wrong: a text the data names and the table lacks.
std::vector<std::string> CheckTuning(const fs::path& data) {
  const fs::path tuning = data / "tuning";
  std::vector<std::string> problems;
  auto attempt = [&](const std::function<void()>& load) {
    try {
      load();
    } catch (const std::exception& e) {
      if (std::find(problems.begin(), problems.end(), e.what()) == problems.end()) problems.emplace_back(e.what());
    }
  };
  std::size_t ladders = 0;
  attempt([&] { ladders = LoadTuning(tuning).priceLists.size(); });
  attempt([&] { DataOfBlocks::Load(tuning / (std::string(DataOfBlocks::kAssetName) + ".json")); });
  attempt([&] { LoadVibs(tuning / kHapticEffectsFile); });
  attempt([&] { LoadSounds(tuning / kSoundsFile, data / "sounds"); });
  if (ladders > 0) attempt([&] { IncrementalPanel::Load(tuning / "Incremental.json", ladders); });
  attempt([&] { MarketAssets::Load(tuning); });
  attempt([&] { TextTable::Load(data / "texts"); });
  const std::vector<std::string> languages = OtherLanguages(data / "texts");
  for (const std::string& language : languages) attempt([&] { TextTable::Load(data / "texts", language); });
  if (problems.empty()) attempt([&] { LoadGameData(data); });
  if (problems.empty())
    for (const std::string& language : languages) attempt([&] { LoadGameData(data, language); });
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  // The data the game itself would play: $SHAVINGS_DATA, the installed folder, the source tree's.
  LevelToolDefaults defaults = LevelToolDefaultsFor(DefaultGameDataDir());
  defaults.checkTuning = CheckTuning;
  const LevelToolResult result = RunLevelTool(args, defaults);
  if (!result.output.empty()) std::fputs(result.output.c_str(), stdout);
  if (!result.error.empty()) std::fprintf(stderr, "shavings-levels: %s\n", result.error.c_str());
  return result.exitCode;
}
