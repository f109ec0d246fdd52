/*
 * Builds three small stand-alone scenes in code: a cube steered along a spline, a pooled spawner
 * next to an obstacle with variants, and placed objects that attach to the nearest of three paths.
 * Each builder makes its own cube mesh, camera and objects, then hands the finished objects to the
 * components under test as references. The builders share no state, only the two helpers for boxes
 * and cameras, so one can change without touching the others. Within a builder, parents come
 * before their children and components come after the objects they refer to.
 */
#include "game/scene/runner_demo_scenes.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_projector.h"
#include "game/art/primitives.h"
#include "game/core/game_manager.h"
#include "game/core/level_system.h"
#include "game/runner/editor_projector.h"
#include "game/runner/object_spawner.h"
#include "game/runner/obstacle.h"
#include "game/runner/runner.h"

namespace {

// Position and scale are local, so they are world values only when no parent is given. The name
// also names the material, and each call makes its own.
eng::GameObject& MakeBox(eng::Scene& scene, const eng::MeshPtr& cube, const char* name, eng::Color color,
                         eng::Vec3 position, eng::Vec3 scale, eng::GameObject* parent = nullptr) {
  eng::GameObject& o = scene.CreateObject(name, parent);
  o.SetLocalPosition(position);
  o.SetLocalScale(scale);
  o.AddComponent<eng::MeshRenderer>(cube, MakeMaterial(name, color));
  return o;
}

// The pose is local: under a moving parent the camera rides along, without one it stays fixed. A
// positive first angle tilts the view down.
eng::GameObject& MakeCamera(eng::Scene& scene, eng::Vec3 position, eng::Vec3 eulerDegrees,
                            eng::GameObject* parent = nullptr) {
  eng::GameObject& camera = scene.CreateObject("Main Camera", parent);
  camera.SetTag(eng::Camera::kMainTag);
  camera.SetLocalPosition(position);
  camera.SetLocalEulerAngles(eulerDegrees);
  camera.AddComponent<eng::Camera>().fieldOfView = 60;
  return camera;
}

}  // namespace

void BuildRunnerDemoScene(eng::Scene& scene) {
  const eng::MeshPtr cube = MakeCube();

  // The two managers the runner reads: the level parent holding the path, and the playing flag.
  auto& managers = scene.CreateObject("Managers");
  auto& levels = scene.CreateObject("LevelSystem", &managers).AddComponent<LevelSystem>();
  // The five entries point to one shared material, so a colour set through one would show in all
  // of them.
  levels.Skyboxes.assign(5, std::make_shared<eng::Material>("Sky"));
  auto& level = scene.CreateObject("Level");
  levels.LevelParent = eng::Ref<eng::GameObject>(level);
  // Nothing else in this builder sets the flag, so it is switched on here.
  scene.CreateObject("GameManager", &managers).AddComponent<GameManager>().isGamePlaying = true;

  auto& path = scene.CreateObject("Path", &level);
  path.AddComponent<eng::Spline>(std::vector<eng::Vec3>{
      {0, 0, 0}, {0, 0, 30}, {8, 0, 60}, {-8, 0, 95}, {0, 0, 130}, {0, 0, 200}});
  // With a one-unit cube the ground spans z -10 to 210, ten past each end of the path, and its top
  // lies at y -0.5, below the path.
  MakeBox(scene, cube, "Ground", {0.45f, 0.62f, 0.40f, 1}, {0, -0.6f, 100}, {40, 0.2f, 220}, &level);

  // Everything that travels: the camera behind, the drag surface (on the runner's ray layer), the
  // steering target and the steered cube.
  auto& traveller = scene.CreateObject("PathFollower");
  auto& follower = traveller.AddComponent<eng::SplineFollower>();
  follower.speed = 6;
  follower.wrap = eng::SplineFollower::Wrap::Loop;
  MakeCamera(scene, {0, 5, -9}, {20, 0, 0}, &traveller);
  auto& surface = scene.CreateObject("DragSurface", &traveller);
  surface.SetLocalPosition({0, 1.5f, 0});
  surface.SetLayer(Runner::kRayLayer);
  // Practically a plane facing the camera. It moves with the traveller, so it stays at the same
  // distance from the camera for the whole run.
  surface.AddComponent<eng::BoxCollider>().size = {60, 30, 0.02f};
  auto& target = scene.CreateObject("InputReference", &traveller);
  auto& player = MakeBox(scene, cube, "Player", {0.95f, 0.55f, 0.15f, 1}, {0, 0.5f, 0}, {0.8f, 0.8f, 0.8f},
                         &traveller);
  // Left at the root, unlike the target and the cube, so the traveller does not carry it along.
  auto& pointer = scene.CreateObject("RayPosition");

  auto& runner = scene.CreateObject("Runner").AddComponent<Runner>();
  runner.moveTransform = eng::Ref<eng::GameObject>(player);
  runner.pathFollower = eng::Ref<eng::GameObject>(traveller);
  runner.rayPosition = eng::Ref<eng::GameObject>(pointer);
  runner.inputReference = eng::Ref<eng::GameObject>(target);
  runner.rotateWhileMoving = true;
  runner.yAxisFactor = 12;
  runner.yAxisMin = -30;
  runner.yAxisMax = 30;
}

void BuildSpawnerDemoScene(eng::Scene& scene) {
  const eng::MeshPtr cube = MakeCube();
  // From height 9 at 40 degrees the view's centre meets the ground about 10.7 ahead, near z 1.7,
  // between the spawn point and the obstacle.
  MakeCamera(scene, {0, 9, -9}, {40, 0, 0});
  MakeBox(scene, cube, "Ground", {0.45f, 0.62f, 0.40f, 1}, {0, -0.1f, 3}, {16, 0.2f, 16});

  auto& spawnPoint = scene.CreateObject("SpawnPoint");
  spawnPoint.SetPosition({-1, 0.3f, 0});
  // The pooled template stays switched off; the spawner copies it.
  auto& crate = MakeBox(scene, cube, "Crate", {0.85f, 0.6f, 0.3f, 1}, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  crate.SetActive(false);

  auto& spawner = scene.CreateObject("Spawner").AddComponent<ObjectSpawner>();
  // Six copies at one per 0.5 cover 3, twice the move's 1.5, so a copy reused in turn has finished
  // moving.
  spawner.poolSize = 6;
  spawner.poolObject = eng::Ref<eng::GameObject>(crate);
  spawner.spawnInterval = 0.5f;
  spawner.startDelay = 1;
  spawner.spawnTransform = eng::Ref<eng::GameObject>(spawnPoint);
  spawner.spawnRadius = 3;
  spawner.randomSpawn = true;
  spawner.moveDuration = 1.5f;

  // An obstacle with four variants; it keeps the second, which leaves for the top of the scene.
  auto& obstacle = scene.CreateObject("Obstacle");
  obstacle.SetPosition({0, 0.5f, 7});
  auto& variants = scene.CreateObject("Variants", &obstacle);
  const eng::Color colours[] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}, {0.9f, 0.9f, 0.2f, 1},
                                {0.6f, 0.2f, 0.8f, 1}};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Variant" + std::to_string(i + 1);
    // Centres fall at x -3, -1, 1 and 3 with heights 1, 1.5, 2 and 2.5, so place and height tell
    // the variants apart as well as colour.
    MakeBox(scene, cube, name.c_str(), colours[i], {-3 + 2.0f * i, 0, 0}, {1, 1 + 0.5f * i, 1}, &variants);
  }
  // Counted from one: 2 is "Variant2", the blue box at x -1. Added once the variants exist, so
  // they are there whenever it wakes.
  obstacle.AddComponent<Obstacle>(2);
}

void BuildProjectorDemoScene(eng::Scene& scene) {
  const eng::MeshPtr cube = MakeCube();
  MakeCamera(scene, {0, 22, 2}, {80, 0, 0});

  const float lanes[] = {-6, 0, 6};
  for (int i = 0; i < 3; ++i) {
    auto& path = scene.CreateObject("Path" + std::to_string(i + 1));
    path.SetPosition({lanes[i], 0, 0});
    // The three paths carry the same points; only their objects' positions set them apart.
    path.AddComponent<eng::Spline>(std::vector<eng::Vec3>{{0, 0, -8}, {1.5f, 0, 0}, {0, 0, 8}, {-1.5f, 0, 16}});
  }

  // Two placed objects, each with a projector waiting for a path and a follower that stands
  // still; their tools attach both to the nearest path.
  const eng::Vec3 places[] = {{2.2f, 0, 3}, {-4.5f, 0, 10}};
  // The first object, at x 2.2, is nearest the middle path; the second, at x -4.5, is nearest the
  // left one, so the two tools should pick different paths.
  for (int i = 0; i < 2; ++i) {
    auto& placed = MakeBox(scene, cube, ("Placed" + std::to_string(i + 1)).c_str(), {0.95f, 0.55f, 0.15f, 1},
                           places[i], {1, 1, 1});
    placed.AddComponent<eng::SplineProjector>().measure = eng::SplineMeasure::GroundPlane;
    placed.AddComponent<eng::SplineFollower>().follow = false;
    auto& tool = scene.CreateObject("EditorProjector", &placed);
    scene.CreateObject("ProjectorParent", &tool);
    // Added last, when the projector, the follower and the child object are already in place for
    // it to find.
    tool.AddComponent<EditorProjector>(/*inEditor=*/true);
  }
}
