// Cost of one write-through set on the save store (the goal: well under 100 us median), with
// the memory store for comparison. Each benchmark also reports the median, 99th percentile and
// maximum of single calls. A set outside a frame commits at once and never syncs; the log's
// checkpoint waits for the engine's between-frames step, which runs untimed after each call.
// Then the game's own frames with the real store: the frames that pay a spiral, the frame that
// wins the level, and the after-frame step behind each (where the won level's sync runs).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store.h"
#include "engine/store/tamper_store.h"
#include "game/core/game_manager.h"
#include "game/scene/game_data.h"
#include "game/scene/main_scene.h"
#include "game/ui/menu_manager.h"

namespace {

class BenchDir {
 public:
  BenchDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("shavings-store-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path File() const { return path_ / "save.db"; }

 private:
  std::filesystem::path path_;
};

// Times every call of `op` on its own as well, for the per-call median and tail (the clock reads
// add some 20 ns, which only matters for the memory store). After each call, untimed, the
// store's between-frames work runs as the engine runs it (a long log is checkpointed).
template <class Op>
void TimeEach(benchmark::State& state, eng::Store& store, Op op) {
  std::vector<double> us;
  int i = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    op(i++);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    state.PauseTiming();
    store.AfterFrame();
    state.ResumeTiming();
  }
  std::sort(us.begin(), us.end());
  if (us.empty()) return;
  state.counters["op_p50_us"] = us[us.size() / 2];
  state.counters["op_p99_us"] = us[us.size() * 99 / 100];
  state.counters["op_max_us"] = us.back();
}

std::unique_ptr<eng::SqliteStore> OpenOrSkip(benchmark::State& state, const BenchDir& dir) {
  auto r = eng::SqliteStore::Open(dir.File());
  if (!r.store) state.SkipWithError(r.error.c_str());
  return std::move(r.store);
}

// The board string as the game writes it: 25 cells.
const std::string kBoard = "3|2|0|0|1|5|0|-1|0|0|4|4|0|0|0|2|0|0|0|0|1|0|0|0|0|";

// The value changes on every set, as the coin balance does.
void BM_SqliteSetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenOrSkip(state, dir);
  if (!store) return;
  TimeEach(state, *store, [&](int i) { store->SetInt("Coin", i); });
}

void BM_SqliteSetIntManyKeys(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenOrSkip(state, dir);
  if (!store) return;
  std::vector<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.push_back("isGiftBlockOpen_" + std::to_string(i / 8) + "_" + std::to_string(i % 8));
  TimeEach(state, *store, [&](int i) { store->SetInt(keys[std::size_t(i) % keys.size()], i); });
}

// Every set must change the stored bytes: SQLite skips writing a row that stays the same, which
// would time nothing.
std::vector<std::string> Boards() {
  std::vector<std::string> boards;
  for (char c = '1'; c <= '8'; ++c) boards.push_back(std::string(1, c) + kBoard.substr(1));
  return boards;
}

void BM_SqliteSetString(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenOrSkip(state, dir);
  if (!store) return;
  const auto boards = Boards();
  TimeEach(state, *store, [&](int i) { store->SetString("ScrapersData", boards[std::size_t(i) % boards.size()]); });
}

void BM_SqliteGetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenOrSkip(state, dir);
  if (!store) return;
  store->SetInt("Coin", 50);
  TimeEach(state, *store, [&](int) { benchmark::DoNotOptimize(store->GetInt("Coin", 0)); });
}

// The game's coin writes: plain value + HMAC entry, two commits.
void BM_SqliteTamperSetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenOrSkip(state, dir);
  if (!store) return;
  eng::TamperStore tamper(*store, eng::RandomSecret());
  TimeEach(state, *store, [&](int i) { tamper.SetInt("Coin", i); });
}

void BM_MemorySetInt(benchmark::State& state) {
  eng::MemoryStore store;
  TimeEach(state, store, [&](int i) { store.SetInt("Coin", i); });
}

void BM_MemorySetString(benchmark::State& state) {
  eng::MemoryStore store;
  const auto boards = Boards();
  TimeEach(state, store, [&](int i) { store.SetString("ScrapersData", boards[std::size_t(i) % boards.size()]); });
}

long ContextSwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nivcsw;
}

double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Single timings of one kind of step: the median wall time over all, the worst over those the
// system did not take the thread away in (involuntary context switches say nothing of the
// step's own cost), and the median of the thread's CPU time (what a loaded machine disturbs
// least; a wait for the disk is not in it).
struct StepTimes {
  std::vector<double> all, unpreempted, cpu;

  template <class F>
  void Time(F&& step) {
    const long switches = ContextSwitches();
    const double cpu0 = ThreadCpuMicros();
    const auto t0 = std::chrono::steady_clock::now();
    step();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    cpu.push_back(ThreadCpuMicros() - cpu0);
    all.push_back(us);
    if (ContextSwitches() == switches) unpreempted.push_back(us);
  }
  void Add(const StepTimes& other) {
    all.insert(all.end(), other.all.begin(), other.all.end());
    unpreempted.insert(unpreempted.end(), other.unpreempted.begin(), other.unpreempted.end());
    cpu.insert(cpu.end(), other.cpu.begin(), other.cpu.end());
  }
  void Report(benchmark::State& state, const std::string& name) {
    if (all.empty()) return;
    std::sort(all.begin(), all.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters[name + "_median_us"] = all[all.size() / 2];
    state.counters[name + "_worst_us"] = unpreempted.empty() ? 0 : *std::max_element(unpreempted.begin(), unpreempted.end());
    state.counters[name + "_cpu_median_us"] = cpu[cpu.size() / 2];
    state.counters[name + "_n"] = double(all.size());
  }
};

// A level-1 drop of five level-3 scrapers on the SQLite store (or, with no file, the memory
// store, for the frame's cost without the disk): it pays its spirals and wins. Every drop starts
// a new engine on the same file, as a player's sessions do.
struct WonDrop {
  std::unique_ptr<eng::Engine> engine;

  void Start(const std::shared_ptr<const GameData>& data, const std::filesystem::path& file) {
    engine.reset();
    std::unique_ptr<eng::Store> store;
    if (!file.empty()) {
      auto opened = eng::SqliteStore::Open(file);
      if (!opened.store) throw std::runtime_error(opened.error);
      store = std::move(opened.store);
    }
    engine = std::make_unique<eng::Engine>(std::move(store), eng::RandomSecret());
    engine->random().Seed(7);
    engine->store().SetInt("LevelNo", 1);
    engine->store().SetString("ScrapersData", "3|3|3|3|3|");
    engine->store().SetInt("Tutorial", 0);  // the first-run guide is done
    RegisterScenes(*engine, data);
    engine->LoadSceneNow(kMainScene);
    engine->Frames(40);  // the analytics become ready, the buttons start
    MenuManager::Ins()->DropBTN();
  }
  bool Dropping() const { return std::strcmp(GameManager::Ins()->phase(), "dropping") == 0; }
};

// Arg 1: the SQLite store; 0: the memory store.
void BM_GameFrames(benchmark::State& state) {
  const auto data = LoadGameData(DefaultGameDataDir());
  BenchDir dir;
  const std::filesystem::path file = state.range(0) ? dir.File() : std::filesystem::path();
  WonDrop drop;
  drop.Start(data, file);
  StepTimes paying, winning, afterPaying, afterWinning;
  for (auto _ : state) {
    if (!drop.Dropping()) {
      state.PauseTiming();
      drop.Start(data, file);
      state.ResumeTiming();
    }
    eng::Engine& e = *drop.engine;
    const int coin = e.tamperStore().GetInt("Coin", 0);
    const int level = e.tamperStore().GetInt("LevelNo", 0);
    StepTimes frame, after;
    frame.Time([&] { e.Frame(); });
    after.Time([&] { e.AfterFrame(); });
    if (e.tamperStore().GetInt("LevelNo", 0) != level) {
      winning.Add(frame);
      afterWinning.Add(after);
    } else if (e.tamperStore().GetInt("Coin", 0) != coin) {
      paying.Add(frame);
      afterPaying.Add(after);
    }
  }
  paying.Report(state, "pay");
  afterPaying.Report(state, "pay_after");
  winning.Report(state, "win");
  afterWinning.Report(state, "win_after");
}
BENCHMARK(BM_GameFrames)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);

#define STORE_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)

STORE_BENCH(BM_SqliteSetInt);
STORE_BENCH(BM_SqliteSetIntManyKeys);
STORE_BENCH(BM_SqliteSetString);
STORE_BENCH(BM_SqliteGetInt);
STORE_BENCH(BM_SqliteTamperSetInt);
STORE_BENCH(BM_MemorySetInt);
STORE_BENCH(BM_MemorySetString);

}  // namespace

BENCHMARK_MAIN();
