#pragma once
// The real MainScene on a fresh engine (memory store), played through the real pointer: screen
// points come from the main camera, presses go through eng::Input, the UI pointer and the
// board's own ray casts, and time passes in real frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recording_haptics_device.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"
#include "game/board/auto_merge.h"
#include "game/board/buy_button.h"
#include "game/board/gift.h"
#include "game/board/grid_controller.h"
#include "game/board/trash.h"
#include "game/core/level_system.h"
#include "game/scene/game_data.h"
#include "game/scene/main_scene.h"
#include "game/ui/menu_manager.h"

struct BoardGame : ::testing::Test {
  std::unique_ptr<eng::Engine> engine;

  static std::shared_ptr<const GameData> RealData() {
    static const std::shared_ptr<const GameData> data = LoadGameData(DefaultGameDataDir());
    return data;
  }

  // Builds MainScene after `prepare` has written the store (a saved game), and runs one frame
  // so every manager has started.
  void Launch(const std::function<void(eng::Store&)>& prepare = {}, std::shared_ptr<const GameData> data = RealData(),
              bool runFirstFrame = true) {
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    if (prepare) prepare(engine->store());
    RegisterScenes(*engine, std::move(data));
    engine->LoadSceneNow(kMainScene);
    if (runFirstFrame) engine->Frame();
  }
  // A saved game: the level number, the board text and any further plain ints.
  void LaunchWith(int level, const std::string& board, const std::vector<std::pair<std::string, int>>& ints = {}) {
    Launch([&](eng::Store& s) {
      s.SetInt("LevelNo", level);
      if (!board.empty()) s.SetString("ScrapersData", board);
      for (const auto& [k, v] : ints) s.SetInt(k, v);
    });
  }

  GridController& board() { return *GridController::Ins(); }
  BuyButton& buy() { return *BuyButton::Ins(); }
  AutoMerge& autoMerge() { return *AutoMerge::Ins(); }
  Trash& trash() { return *Trash::Ins(); }
  LevelSystem& levels() { return *LevelSystem::Ins(); }
  Grid& cell(int i) { return *board().grids.at(std::size_t(i)); }
  std::vector<int> Cells() { return board().ScrapersData(); }
  std::string Saved() { return engine->store().GetString("ScrapersData", "(none)"); }
  std::vector<std::string> Haptics() {
    return engine->Get<eng::Haptics>().deviceAs<eng::RecordingHapticsDevice>()->names();
  }

  // --- where a finger touches ---
  eng::Vec2 ScreenOf(eng::Vec3 world) {
    const eng::Vec3 s = eng::Camera::RequireMain().WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  eng::Vec2 CellPoint(int i) { return ScreenOf(cell(i).gameObject().position()); }
  eng::Vec2 TrashPoint() { return ScreenOf(trash().gameObject().position()); }
  eng::Vec2 NowherePoint() { return {360, 1100}; }  // above the board and the trash, below the labels

  // --- the pointer, one event per frame ---
  void Press(eng::Vec2 p) {
    engine->input().FeedPointerDown(p);
    engine->Frame();
  }
  void Move(eng::Vec2 p) {
    engine->input().FeedPointerMove(p);
    engine->Frame();
  }
  void Release(eng::Vec2 p) {
    engine->input().FeedPointerUp(p);
    engine->Frame();
  }
  // Press on `from`, move there over ten frames, release on `to`.
  void Drag(eng::Vec2 from, eng::Vec2 to) {
    Press(from);
    for (int i = 1; i <= 10; ++i) Move(from + (to - from) * (float(i) / 10.0f));
    Release(to);
  }
  void Tap(eng::Vec2 p) {
    Press(p);
    Release(p);
  }
  // Clicks an on-screen control at the centre of its rectangle.
  void Click(const std::string& name) {
    eng::Button* button = nullptr;
    for (eng::Button* b : engine->scene().FindAll<eng::Button>())
      if (b->name() == name) button = b;
    ASSERT_NE(button, nullptr) << name;
    Tap(button->gameObject().RequireComponent<eng::RectNode>().screenRect().center());
  }
  void Seconds(float s) { engine->Frames(int(s * 60.0f + 0.5f)); }
};
