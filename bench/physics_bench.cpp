// Cost of the physics a frame of play asks for: ray casts from the camera through the pointer
// (the board casts up to three a frame) and the physics step with its trigger contacts, over a
// board-like scene of N colliders laid out in columns under parent nodes.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"

namespace {

// Columns of unit blocks (layer 8) plus a few moving trigger spheres with bodies (layer 9).
void BuildBoard(eng::Engine& engine, int colliders) {
  auto& s = engine.scene();
  auto& board = s.CreateObject("board");
  const int columns = 5;
  for (int c = 0; c < columns; ++c) {
    auto& column = s.CreateObject("column", &board);
    column.SetLocalPosition({(c - 2) * 1.2f, 0, 10});
    for (int i = 0; i < colliders / columns; ++i) {
      auto& block = s.CreateObject("block", &column);
      block.SetLocalPosition({0, -1.05f * i, 0});
      block.SetLayer(8);
      block.AddComponent<eng::BoxCollider>();
    }
  }
  for (int i = 0; i < 10; ++i) {
    auto& shaving = s.CreateObject("shaving");
    shaving.SetPosition({(i % 5 - 2) * 1.2f, -2.0f * i, 9});
    shaving.SetLayer(9);
    shaving.AddComponent<eng::SphereCollider>().isTrigger = true;
    auto& body = shaving.AddComponent<eng::RigidBody>();
    body.velocity = {0, 0, 1};
  }
  auto& cam = s.CreateObject("camera");
  cam.SetTag("MainCamera");
  cam.SetPosition({0, 2, -5});
  cam.AddComponent<eng::Camera>();
}

}  // namespace

static void BM_RaycastFromCamera(benchmark::State& state) {
  eng::Engine engine;
  BuildBoard(engine, static_cast<int>(state.range(0)));
  auto& world = engine.Get<eng::PhysicsWorld>();
  const eng::Camera& cam = *eng::Camera::Main();
  float x = 0;
  for (auto _ : state) {
    x = x > 700 ? 0 : x + 13;
    benchmark::DoNotOptimize(world.RaycastFromCamera(cam, {x, 640}, 500, 1 << 8));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastFromCamera)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

static void BM_PhysicsStep(benchmark::State& state) {
  eng::Engine engine;
  BuildBoard(engine, static_cast<int>(state.range(0)));
  auto& world = engine.Get<eng::PhysicsWorld>();
  world.gravity = {0, 0, 0};
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
