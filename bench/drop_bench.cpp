// One frame of the headless game during a five-column drop, at levels with more and more blocks.
// Each drop starts from a full first row of level-3 scrapers; frames are timed one by one from
// the Drop press until the level is decided, and the drop starts again when it is. The worst
// frame is given twice: over every frame, and over the frames the thread was not switched out in
// (no voluntary or involuntary context switch), which on a shared machine is the frame's own cost.
// The frames that spawn something (a spiral, a price pop-up, a burst) are the usual hitches and
// get their own figures.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/instance_pool.h"
#include "engine/store/install_secret.h"
#include "engine/store/sqlite_store.h"
#include "game/core/game_manager.h"
#include "game/scene/game_data.h"
#include "game/scene/main_scene.h"
#include "game/scrape/block.h"
#include "game/core/level_system.h"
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
  return usage.ru_nivcsw + usage.ru_nvcsw;
}

// Median over all frames; worst over all of them and over the frames that were not switched out.
struct FrameTimes {
  std::vector<double> all, unpreempted;
  int preempted = 0;
  bool lastPreempted = false;

  // Kept out of line so a profiler can count just the frames (callgrind --toggle-collect).
  template <class F>
  [[gnu::noinline]] void Time(F&& frame) {
    const long switches = ContextSwitches();
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    Add(us, ContextSwitches() != switches);
  }
  void Add(double us, bool switched) {
    all.push_back(us);
    lastPreempted = switched;
    if (switched)
      ++preempted;
    else
      unpreempted.push_back(us);
  }
  void Report(benchmark::State& state, const std::string& prefix = "") {
    if (all.empty()) return;
    std::sort(all.begin(), all.end());
    state.counters[prefix + "median_us"] = all[all.size() / 2];
    state.counters[prefix + "worst_all_us"] = all.back();
    state.counters[prefix + "worst_us"] =
        unpreempted.empty() ? 0 : *std::max_element(unpreempted.begin(), unpreempted.end());
    state.counters[prefix + "preempted"] = preempted;
  }
};

// What a frame made: a new spiral on a column, a payment (its price pop-up), a scraper lost (its
// burst). Read before and after each frame.
struct SpawnWatch {
  std::vector<const eng::GameObject*> spirals;
  int coins = 0;
  std::size_t pile = 0;

  void Read() {
    spirals.clear();
    pile = 0;
    for (const eng::Ref<StunScrapeController>& c : GameManager::Ins()->stunScrapeControllers) {
      spirals.push_back(c->currentSpiral.get());
      pile += c->scrapers.size();
    }
    coins = LevelSystem::Ins()->Coin();
  }
  // True when the frame since the last Read spawned something.
  bool Spawned() {
    const std::vector<const eng::GameObject*> before = spirals;
    const int coinsBefore = coins;
    const std::size_t pileBefore = pile;
    Read();
    bool spawned = coins != coinsBefore || pile < pileBefore;
    for (std::size_t i = 0; i < spirals.size(); ++i)
      if (spirals[i] && spirals[i] != before[i]) spawned = true;
    return spawned;
  }
};

// Objects in the scene, and how many of them are active.
void CountObjects(benchmark::State& state, const eng::Scene& scene) {
  int active = 0;
  std::vector<const eng::GameObject*> stack;
  for (const eng::GameObject* root : scene.Roots()) stack.push_back(root);
  while (!stack.empty()) {
    const eng::GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf()) continue;
    ++active;
    for (const eng::GameObject* child : o->children()) stack.push_back(child);
  }
  state.counters["objects"] = scene.ObjectCount();
  state.counters["active_objects"] = active;
}

// The frames of drops at `level` over the game data `data`. Every drop starts the same way (the
// same seed, store and board), so frame n of one drop does the same work as frame n of another:
// the steady worst takes each frame at its best over the drops and then the worst of those, which
// leaves out what hit one drop only (an interrupt, a neighbour on the core) without a switch.
void TimeDrops(benchmark::State& state, const std::shared_ptr<const GameData>& data, int level) {
  Drop drop;
  drop.Start(data, level);
  CountObjects(state, drop.engine->scene());
  FrameTimes times, spawning;
  SpawnWatch watch;
  watch.Read();
  std::vector<double> best;  // by frame of the drop: its best unswitched time
  std::vector<bool> spawns;  // by frame of the drop: it spawned something
  std::size_t frame = 0;
  for (auto _ : state) {
    if (!drop.Dropping()) {
      state.PauseTiming();
      drop.Start(data, level);
      watch.Read();
      frame = 0;
      state.ResumeTiming();
    }
    times.Time([&] { drop.engine->Frame(); });
    const bool spawned = watch.Spawned();
    if (spawned) spawning.Add(times.all.back(), times.lastPreempted);
    if (frame >= best.size()) best.resize(frame + 1, 1e300), spawns.resize(frame + 1, false);
    if (!times.lastPreempted) best[frame] = std::min(best[frame], times.all.back());
    spawns[frame] = spawns[frame] || spawned;
    ++frame;
  }
  times.Report(state);
  spawning.Report(state, "spawn_");
  double steady = 0, spawnSteady = 0;
  for (std::size_t i = 0; i < best.size(); ++i) {
    if (best[i] >= 1e300) continue;
    steady = std::max(steady, best[i]);
    if (spawns[i]) spawnSteady = std::max(spawnSteady, best[i]);
  }
  state.counters["worst_steady_us"] = steady;
  state.counters["spawn_worst_steady_us"] = spawnSteady;
  state.counters["spawn_frames"] = double(spawning.all.size());
  state.counters["blocks"] = drop.blocks;
}

void BM_FrameDuringADrop(benchmark::State& state) {
  TimeDrops(state, LoadGameData(DefaultGameDataDir()), static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FrameDuringADrop)->Arg(1)->Arg(20)->Arg(50)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Level 50 with ten times its blocks: each column's blocks above the boss and the chest repeated
// ten times. The drop scrapes the same few blocks; the rest of the board only stands there, so
// the frame should cost what the live work costs, not what the board holds.
void BM_FrameDuringADropOnATenfoldBoard(benchmark::State& state) {
  const auto loaded = LoadGameData(DefaultGameDataDir());
  constexpr int kLevel = 50;
  const auto dir = std::filesystem::temp_directory_path() / ("shavings-tenfold-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  {
    std::ifstream in(loaded->levelScriptable.levelsDir / ("Seviye_" + std::to_string(kLevel) + ".json"));
    const nlohmann::json table = nlohmann::json::parse(in);
    nlohmann::json tenfold = nlohmann::json::array();
    for (const nlohmann::json& column : table) {
      std::vector<int> cells = column.get<std::vector<int>>();
      std::vector<int> ends;  // the boss and the chest stay at the bottom, once
      while (!cells.empty() && (cells.back() == int(BlockType::Sandik) || cells.back() == int(BlockType::Boss))) {
        ends.insert(ends.begin(), cells.back());
        cells.pop_back();
      }
      std::vector<int> out;
      for (int i = 0; i < 10; ++i) out.insert(out.end(), cells.begin(), cells.end());
      out.insert(out.end(), ends.begin(), ends.end());
      tenfold.push_back(out);
    }
    std::ofstream(dir / ("Seviye_" + std::to_string(kLevel) + ".json")) << tenfold.dump();
  }
  auto data = std::make_shared<GameData>(*loaded);
  data->levelScriptable.levelsDir = dir;
  TimeDrops(state, data, kLevel);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FrameDuringADropOnATenfoldBoard)->Iterations(3000)->Unit(benchmark::kMicrosecond);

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
      if (drop.engine->tamperStore().GetInt("Coin", 0) != before) paying.Add(one.all.front(), one.lastPreempted);
    }
    if (!paying.all.empty()) paying.Report(state);
    state.counters["paying_frames"] = double(paying.all.size());
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FrameThatPaysASpiralWithSqlite)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A frame that spawns a column's burst effect as the column does (a reused copy of its template,
// woken, its particles starting to come out), at level 1 outside a drop.
void BM_FrameThatSpawnsABurst(benchmark::State& state) {
  const auto data = LoadGameData(DefaultGameDataDir());
  Drop drop;
  drop.Start(data, 1);
  drop.engine->Frames(200);  // the drop decided; the scene at rest
  StunScrapeController& column = *GameManager::Ins()->stunScrapeControllers.front();
  const eng::GameObject& burst = *column.particleDinamit;
  eng::InstancePool pool;
  pool.Prewarm(burst, StunScrapeController::kDinamitsAhead);
  std::deque<eng::Ref<eng::GameObject>> live;  // the oldest copies go back, as the column's do after their life
  FrameTimes times;
  for (auto _ : state) {
    times.Time([&] {
      live.emplace_back(pool.Spawn(burst, column.gameObject().position(), eng::kIdentity));
      drop.engine->Frame();
    });
    if (live.size() > 20) {
      if (eng::GameObject* old = live.front().get()) pool.Despawn(*old);
      live.pop_front();
    }
  }
  times.Report(state);
}
BENCHMARK(BM_FrameThatSpawnsABurst)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
