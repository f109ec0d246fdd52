#pragma once
// The authored data the scene is built from, loaded once at start-up from data/.
#include <filesystem>
#include <memory>
#include <string>

#include <vector>

#include "game/economy/incremental.h"
#include "game/economy/market_manager.h"
#include "game/level/level_scriptable.h"
#include "game/scrape/data_of_blocks.h"
#include "game/tuning/drop_feel.h"
#include "game/tuning/game_data_dir.h"
#include "game/tuning/text_table.h"
#include "game/tuning/tuning_set.h"
#include "game/ui/sound.h"
#include "game/ui/vib.h"

struct GameData {
  std::filesystem::path dir;  // the data folder (holds tuning/, levels/ and sounds/)
  TuningSet tuning;
  DataOfBlocks dataOfBlocks;        // the block kind table
  // The level asset, working on dir/levels in play mode: a level without a file is synthesised
  // and nothing is written.
  LevelScriptable levelScriptable;
  std::vector<Vib> vibs;      // the haptic effect table
  std::vector<Sound> sounds;  // the sound table
  DropFeel dropFeel;          // the drop's falls, shakes and punches
  IncrementalPanel incremental;  // the upgrade panel's buttons
  MarketAssets market;           // the market catalogue
  TextTable texts;               // every text a player sees, in the chosen language
};

// Loads every asset; a malformed or missing one is an eng::DataError naming the file and field.
// `language` picks data/texts/<language>.json (over English).
std::shared_ptr<const GameData> LoadGameData(const std::filesystem::path& dir,
                                             const std::string& language = TextTable::kDefaultLanguage);
