// One tweens phase of a frame with 1,000 running position tweens, one on each of 1,000 objects
// (half of them under a parent, so world positions go through the hierarchy).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"

static void BM_TweensPhaseOf1000PositionTweens(benchmark::State& state) {
  eng::Engine engine;
  auto& parent = engine.scene().CreateObject("parent");
  parent.SetPosition({1, 2, 3});
  for (int i = 0; i < 1000; ++i) {
    auto& o = engine.scene().CreateObject("mover", i % 2 ? &parent : nullptr);
    // Endless yoyo loops keep every tween running however long the benchmark runs.
    eng::TweenPosition(o, {float(i % 10), 1, 0}, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
  }
  engine.Frame();  // every tween has started
  auto& tweens = engine.Get<eng::TweenSystem>();
  for (auto _ : state) tweens.OnPhase(eng::Phase::Tweens);
  state.counters["tweens"] = tweens.Count();
}
BENCHMARK(BM_TweensPhaseOf1000PositionTweens)->Unit(benchmark::kMicrosecond);

// The same tweens with their first frame included: start values read, callbacks set.
static void BM_Start1000TweensAndRunTheirFirstFrame(benchmark::State& state) {
  eng::Engine engine;
  std::vector<eng::GameObject*> objects;
  for (int i = 0; i < 1000; ++i) objects.push_back(&engine.scene().CreateObject("mover"));
  int completed = 0;
  for (auto _ : state) {
    for (auto* o : objects) eng::TweenPosition(*o, {1, 1, 0}, 0.01f).OnComplete([&] { ++completed; });
    engine.Frame();
  }
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_Start1000TweensAndRunTheirFirstFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
