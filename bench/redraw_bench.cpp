// What the redraw rule adds to each drawn frame: the signature of the real scene (level 30 with
// a few scrapers, past the guide), beside the engine frame itself.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/core/engine.h"
#include "engine/redraw/frame_signature.h"
#include "game/art/icon_atlas.h"
#include "game/board/grid_controller.h"
#include "game/core/level_system.h"
#include "game/scene/game_data.h"
#include "game/scene/game_launch.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

std::unique_ptr<eng::Engine> Level30() {
  PaintGameIcons();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "shavings-redraw-bench";
  // The folder name is the same on every run, so an earlier run's save is removed before the game
  // starts on it.
  std::filesystem::remove_all(dir);
  auto engine = StartGame({.saveDir = dir, .data = LoadGameData(DefaultGameDataDir()), .pictures = true});
  // The guide flag, level and board are stored before LoadSceneNow, so the scene loads with them
  // already in place.
  engine->tamperStore().SetBool(TutorialManager::kSaveKey, false);
  engine->store().SetInt(LevelSystem::kLevelNoKey, 30);
  const std::vector<int> board{3, 3, 4, 2, 5, 1, 2};
  engine->tamperStore().SetIntArray(GridController::kScrapersDataKey, board);
  engine->LoadSceneNow("MainScene");
  // These frames run during setup, so the scene's first 120 frames stay out of both timings.
  engine->Frames(120);
  return engine;
}

}  // namespace

static void BM_FrameSignatureOfLevel30(benchmark::State& state) {
  auto engine = Level30();
  // No frame runs between iterations, so the same scene state is signed each time.
  for (auto _ : state) benchmark::DoNotOptimize(eng::FrameSignature(*engine));
}
BENCHMARK(BM_FrameSignatureOfLevel30)->Unit(benchmark::kMicrosecond);

static void BM_EngineFrameOfLevel30(benchmark::State& state) {
  auto engine = Level30();
  // Each iteration advances the game, so successive timings cover successive frames, not one
  // repeated state.
  for (auto _ : state) engine->Frame();
}
BENCHMARK(BM_EngineFrameOfLevel30)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
