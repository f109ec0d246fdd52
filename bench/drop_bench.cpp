// One frame of the headless game during a five-column drop, at levels with more and more blocks.
// Each drop starts from a full first row of level-3 scrapers; frames are timed one by one from
// the Drop press until the level is decided, and the drop starts again when it is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/game_manager.h"
#include "game/scene/game_data.h"
#include "game/scene/main_scene.h"
#include "game/scrape/block.h"
#include "game/ui/menu_manager.h"

namespace {

struct Drop {
  std::unique_ptr<eng::Engine> engine;
  int blocks = 0;

  void Start(const std::shared_ptr<const GameData>& data, int level) {
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    engine->random().Seed(7);
    engine->store().SetInt("LevelNo", level);
    engine->store().SetString("ScrapersData", "3|3|3|3|3|");
    engine->store().SetInt("Tutorial", 0);  // the first-run guide is done
    RegisterScenes(*engine, data);
    engine->LoadSceneNow(kMainScene);
    engine->Frames(40);  // the analytics become ready, the buttons start
    blocks = static_cast<int>(engine->scene().FindAll<Block>().size());
    MenuManager::Ins()->DropBTN();
  }
  bool Dropping() const { return std::strcmp(GameManager::Ins()->phase(), "dropping") == 0; }
};

void BM_FrameDuringADrop(benchmark::State& state) {
  const auto data = LoadGameData(DefaultGameDataDir());
  const int level = static_cast<int>(state.range(0));
  Drop drop;
  drop.Start(data, level);
  std::vector<double> frames;
  for (auto _ : state) {
    if (!drop.Dropping()) {
      state.PauseTiming();
      drop.Start(data, level);
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    drop.engine->Frame();
    frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_us"] = frames[frames.size() / 2];
  state.counters["worst_us"] = frames.back();
  state.counters["blocks"] = drop.blocks;
}
BENCHMARK(BM_FrameDuringADrop)->Arg(1)->Arg(20)->Arg(50)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
