// Level tables: synthesising one level from the authored asset, and reading a level file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/level/level_file.h"
#include "game/level/level_scriptable.h"

namespace {

const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "../data";

// One generator serves the whole run, so iterations draw on successive random values rather than
// repeating one level, while the fixed seed gives the same sequence on every run.
void BM_SeviyeOlusturLevel50(benchmark::State& state) {
  LevelScriptable a = LevelScriptable::Load(kData / "tuning" / "LevelScriptable.json");
  a.seviyeNumarasi = 50;
  eng::Random rng(1);
  for (auto _ : state) {
    a.SeviyeOlustur(rng);
    benchmark::DoNotOptimize(a.BLOKLAR);
  }
}
BENCHMARK(BM_SeviyeOlusturLevel50);

void BM_ParseLevelFile(benchmark::State& state) {
  // The text is read once before the loop, so disk access stays out of the timing.
  const std::string text = *ReadLevelText(kData / "levels" / "Seviye_50.json");
  for (auto _ : state) benchmark::DoNotOptimize(ParseLevelTable(text));
  // Throughput counts the whole text once per iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLevelFile);

}  // namespace

BENCHMARK_MAIN();
