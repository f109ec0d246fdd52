// One frame of a scene of 1,000 objects, each with one updating component.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {
struct Spinner : eng::Component {
  float angle = 0;
  void Update() override {
    // Scaling by the frame's time makes the turn 90 degrees per second at any frame rate: a step
    // of 0.02 s adds 1.8.
    angle += 90.0f * eng::Engine::Current().clock().deltaTime();
    gameObject().SetLocalRotation(eng::Euler(0, angle, 0));
  }
};
}  // namespace

static void BM_FrameOf1000UpdatingObjects(benchmark::State& state) {
  eng::Engine engine;
  auto& root = engine.scene().CreateObject("root");
  for (int i = 0; i < state.range(0); ++i)
    engine.scene().CreateObject("o" + std::to_string(i), &root).AddComponent<Spinner>();
  // Run before the timed loop so that start-up work is not measured.
  engine.Frame();  // starts
  for (auto _ : state) engine.Frame();
  // Counts object updates, not frames: 10 frames of 1,000 objects give 10,000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOf1000UpdatingObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
