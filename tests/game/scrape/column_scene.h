#pragma once
// The real MainScene on a fresh engine (memory store) at a chosen level, with what the block and
// level spawning tests look at: the columns, their blocks and the log of the start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "game/level/level_generator.h"
#include "game/scene/game_data.h"
#include "game/scene/main_scene.h"
#include "game/scrape/block.h"
#include "game/scrape/stun_scrape_controller.h"
#include "tests/support/temp_dir.h"

struct ColumnScene : ::testing::Test {
  eng::LogCapture log;  // before the engine, so the start-up is caught
  std::unique_ptr<eng::Engine> engine;

  static std::shared_ptr<const GameData> RealData() {
    static const std::shared_ptr<const GameData> data = LoadGameData(DefaultGameDataDir());
    return data;
  }
  // A copy of the real data to change before launching.
  static std::shared_ptr<GameData> DataCopy() { return std::make_shared<GameData>(*RealData()); }

  // Builds MainScene with "LevelNo" stored as `level` and the plain ints `saved`, and runs one frame.
  void Launch(int level, std::shared_ptr<const GameData> data = RealData(),
              const std::vector<std::pair<std::string, int>>& saved = {}) {
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    engine->store().SetInt("LevelNo", level);
    for (const auto& [key, value] : saved) engine->store().SetInt(key, value);
    RegisterScenes(*engine, std::move(data));
    engine->LoadSceneNow(kMainScene);
    engine->Frame();
  }

  LevelGenerator& generator() { return *LevelGenerator::Ins(); }
  StunScrapeController& column(int c) { return *generator().stunScrapeControllers.at(std::size_t(c)); }
  // The column's blocks in child order (row order, top first).
  std::vector<Block*> Blocks(int c) {
    std::vector<Block*> out;
    for (eng::GameObject* child : column(c).gameObject().children())
      if (Block* b = child->GetComponent<Block>()) out.push_back(b);
    return out;
  }
  Block& BlockAt(int c, int r) { return *Blocks(c).at(std::size_t(r)); }
  std::vector<std::string> Kinds(int c) {
    std::vector<std::string> out;
    for (Block* b : Blocks(c)) out.push_back(BlockTypeName(b->type));
    return out;
  }
  std::vector<float> Heights(int c) {
    std::vector<float> out;
    for (Block* b : Blocks(c)) out.push_back(b->gameObject().localPosition().y);
    return out;
  }
  std::vector<std::string> Errors() { return log.Find(eng::LogLevel::Error); }
};
