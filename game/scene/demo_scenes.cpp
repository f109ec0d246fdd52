/*
 * One table pairs each demo's scene name with the function that builds it. Registration and the
 * printed name list both walk that table, so a new row reaches both.
 */
#include "game/scene/demo_scenes.h"

#include <array>

#include "game/scene/auto_shoot_demo_scene.h"
#include "game/scene/finish_demo_scene.h"
#include "game/scene/main_scene.h"
#include "game/scene/runner_demo_scenes.h"
#include "game/scene/spiral_demo_scene.h"
#include "game/scene/tutorial_demo_scene.h"

namespace {

struct Demo {
  const char* name;
  void (*build)(eng::Scene&);
};

constexpr std::array kDemos{
    Demo{"SpiralDemo", BuildSpiralDemoScene},
    Demo{"AutoShootDemo", BuildAutoShootDemoScene},
    Demo{kFinishDemoScene, BuildFinishDemoScene},
    Demo{"RunnerDemo", BuildRunnerDemoScene},
    Demo{"SpawnerDemo", BuildSpawnerDemoScene},
    Demo{"ProjectorDemo", BuildProjectorDemoScene},
    Demo{"tutorial", BuildTutorialDemoScene},  // the step sequencer runs only here, never in MainScene
};

}  // namespace

void RegisterDemoScenes(eng::Engine& engine) {
  for (const Demo& d : kDemos) engine.RegisterScene(d.name, d.build);
}

std::string SceneNames() {
  std::string out = kMainScene;
  // Each demo brings its own leading separator, so the list has no trailing comma and stays valid
  // with the main scene alone.
  for (const Demo& d : kDemos) out += std::string(", ") + d.name;
  return out;
}
