// One frame of the headless game during a five-column drop, at levels with more and more blocks.
// Each drop starts from a full first row of level-3 scrapers; frames are timed one by one from
// the Drop press until the level is decided, and the drop starts again when it is. The worst
// frame leaves out frames the system took the thread away in (involuntary context switches),
// which on a shared machine say nothing about the frame's own cost.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/store/install_secret.h"
#include "engine/store/sqlite_store.h"
#include "game/core/game_manager.h"
#include "game/scene/game_data.h"
#include "game/scene/main_scene.h"
#include "game/scrape/block.h"
#include "game/scrape/stun_scrape_controller.h"
#include "game/ui/menu_manager.h"

namespace {

struct Drop {
  std::unique_ptr<eng::Engine> engine;
  int blocks = 0;

  // With a store file the engine saves to SQLite there (a fresh file each start).
  void Start(const std::shared_ptr<const GameData>& data, int level, const std::filesystem::path& storeFile = {}) {
    engine.reset();
    if (storeFile.empty()) {
      engine = std::make_unique<eng::Engine>();
    } else {
      std::error_code ec;
      std::filesystem::remove(storeFile, ec);
      std::filesystem::remove(storeFile.string() + "-wal", ec);
      std::filesystem::remove(storeFile.string() + "-shm", ec);
      auto opened = eng::SqliteStore::Open(storeFile);
      if (!opened.store) throw std::runtime_error(opened.error);
      engine = std::make_unique<eng::Engine>(std::move(opened.store), eng::RandomSecret());
    }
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

long ContextSwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nivcsw;
}

// Median over all frames; worst over the frames that were not preempted.
struct FrameTimes {
  std::vector<double> all, unpreempted;
  int preempted = 0;

  // Kept out of line so a profiler can count just the frames (callgrind --toggle-collect).
  template <class F>
  [[gnu::noinline]] void Time(F&& frame) {
    const long switches = ContextSwitches();
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    all.push_back(us);
    if (ContextSwitches() == switches)
      unpreempted.push_back(us);
    else
      ++preempted;
  }
  void Report(benchmark::State& state) {
    std::sort(all.begin(), all.end());
    state.counters["median_us"] = all[all.size() / 2];
    state.counters["worst_us"] = unpreempted.empty() ? 0 : *std::max_element(unpreempted.begin(), unpreempted.end());
    state.counters["preempted"] = preempted;
  }
};

void BM_FrameDuringADrop(benchmark::State& state) {
  const auto data = LoadGameData(DefaultGameDataDir());
  const int level = static_cast<int>(state.range(0));
  Drop drop;
  drop.Start(data, level);
  FrameTimes times;
  for (auto _ : state) {
    if (!drop.Dropping()) {
      state.PauseTiming();
      drop.Start(data, level);
      state.ResumeTiming();
    }
    times.Time([&] { drop.engine->Frame(); });
  }
  times.Report(state);
  state.counters["blocks"] = drop.blocks;
  state.counters["objects"] = drop.engine->scene().ObjectCount();
}
BENCHMARK(BM_FrameDuringADrop)->Arg(1)->Arg(20)->Arg(50)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The frames of a level-1 drop that pay for spirals (the coin balance changes), with the real
// SQLite store in a temporary folder: the frame's sets commit together at its end.
void BM_FrameThatPaysASpiralWithSqlite(benchmark::State& state) {
  const auto data = LoadGameData(DefaultGameDataDir());
  const auto dir = std::filesystem::temp_directory_path() / ("shavings-drop-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "save.db";
  {
    Drop drop;
    drop.Start(data, 1, file);
    FrameTimes paying;
    for (auto _ : state) {
      if (!drop.Dropping()) {
        state.PauseTiming();
        drop.Start(data, 1, file);
        state.ResumeTiming();
      }
      const int before = drop.engine->tamperStore().GetInt("Coin", 0);
      FrameTimes one;
      one.Time([&] { drop.engine->Frame(); });
      if (drop.engine->tamperStore().GetInt("Coin", 0) != before) {
        paying.all.push_back(one.all.front());
        paying.unpreempted.insert(paying.unpreempted.end(), one.unpreempted.begin(), one.unpreempted.end());
        paying.preempted += one.preempted;
      }
    }
    if (!paying.all.empty()) paying.Report(state);
    state.counters["paying_frames"] = double(paying.all.size());
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FrameThatPaysASpiralWithSqlite)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A frame that spawns a column's burst effect (the copy of its template, woken, its particles
// emitted), at level 1 outside a drop.
void BM_FrameThatSpawnsABurst(benchmark::State& state) {
  const auto data = LoadGameData(DefaultGameDataDir());
  Drop drop;
  drop.Start(data, 1);
  drop.engine->Frames(200);  // the drop decided; the scene at rest
  StunScrapeController& column = *GameManager::Ins()->stunScrapeControllers.front();
  const eng::GameObject& burst = *column.particleDinamit;
  eng::Scene& scene = drop.engine->scene();
  std::deque<eng::Ref<eng::GameObject>> live;  // the oldest copies go, as the column's would after their life
  FrameTimes times;
  for (auto _ : state) {
    times.Time([&] {
      live.emplace_back(scene.Instantiate(burst, column.gameObject().position(), eng::kIdentity));
      drop.engine->Frame();
    });
    if (live.size() > 20) {
      if (eng::GameObject* old = live.front().get()) scene.Destroy(*old);
      live.pop_front();
    }
  }
  times.Report(state);
}
BENCHMARK(BM_FrameThatSpawnsABurst)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
