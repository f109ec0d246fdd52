// Cost of one write-through set on the save store (the goal: well under 100 us median), with
// the memory store for comparison. Each benchmark also reports the median, 99th percentile and
// maximum of single calls; the write-ahead log's checkpoint (every 1000 pages, with an fsync)
// shows up in the maximum and in the mean, not in the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/store/sqlite_store.h"
#include "engine/store/store.h"
#include "engine/store/tamper_store.h"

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
// add some 20 ns, which only matters for the memory store).
template <class Op>
void TimeEach(benchmark::State& state, Op op) {
  std::vector<double> us;
  int i = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    op(i++);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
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
  TimeEach(state, [&](int i) { store->SetInt("Coin", i); });
}

void BM_SqliteSetIntManyKeys(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenOrSkip(state, dir);
  if (!store) return;
  std::vector<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.push_back("isGiftBlockOpen_" + std::to_string(i / 8) + "_" + std::to_string(i % 8));
  TimeEach(state, [&](int i) { store->SetInt(keys[std::size_t(i) % keys.size()], i); });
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
  TimeEach(state, [&](int i) { store->SetString("ScrapersData", boards[std::size_t(i) % boards.size()]); });
}

void BM_SqliteGetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenOrSkip(state, dir);
  if (!store) return;
  store->SetInt("Coin", 50);
  TimeEach(state, [&](int) { benchmark::DoNotOptimize(store->GetInt("Coin", 0)); });
}

// The game's coin writes: plain value + HMAC entry, two commits.
void BM_SqliteTamperSetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = OpenOrSkip(state, dir);
  if (!store) return;
  eng::TamperStore tamper(*store, eng::RandomSecret());
  TimeEach(state, [&](int i) { tamper.SetInt("Coin", i); });
}

void BM_MemorySetInt(benchmark::State& state) {
  eng::MemoryStore store;
  TimeEach(state, [&](int i) { store.SetInt("Coin", i); });
}

void BM_MemorySetString(benchmark::State& state) {
  eng::MemoryStore store;
  const auto boards = Boards();
  TimeEach(state, [&](int i) { store.SetString("ScrapersData", boards[std::size_t(i) % boards.size()]); });
}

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
