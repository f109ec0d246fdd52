#pragma once
// The real MainScene on a fresh engine (memory store), for the menus: a saved game is written
// before the scene is built, and the first frame runs every manager's start-up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/analytics/local_analytics.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/core/game_manager.h"
#include "game/core/level_properties.h"
#include "game/core/level_system.h"
#include "game/scene/game_data.h"
#include "game/scene/main_scene.h"
#include "game/ui/menu_manager.h"

struct MenusGame : ::testing::Test {
  std::unique_ptr<eng::Engine> engine;

  static std::shared_ptr<const GameData> RealData() {
    static const std::shared_ptr<const GameData> data = LoadGameData(DefaultGameDataDir());
    return data;
  }

  // `prepare` writes the store; `beforeStart` runs after the build and before the first frame
  // (where a level's type is set, as the level generator does when the scene wakes).
  void Launch(const std::function<void(eng::Store&)>& prepare = {},
              const std::function<void()>& beforeStart = {}, std::shared_ptr<const GameData> data = RealData()) {
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    if (prepare) prepare(engine->store());
    RegisterScenes(*engine, std::move(data));
    engine->LoadSceneNow(kMainScene);
    if (beforeStart) beforeStart();
    engine->Frame();
  }
  void LaunchOfType(LevelProperties::LevelType type) {
    Launch({}, [type] { LevelProperties::Ins()->type = type; });
  }

  MenuManager& menus() { return *MenuManager::Ins(); }
  LevelSystem& levels() { return *LevelSystem::Ins(); }
  GameManager& game() { return *GameManager::Ins(); }
  eng::Button& ButtonOf(eng::GameObject& o) { return o.RequireComponent<eng::Button>(); }

  void Seconds(float s) { engine->Frames(int(s * 60.0f + 0.5f)); }
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (auto& e : engine->Get<eng::Analytics>().backendAs<eng::LocalAnalytics>()->events())
      out.push_back(e.name() + ":" + std::to_string(e.level));
    return out;
  }
};
