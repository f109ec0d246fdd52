#include "game/scene/main_scene.h"

namespace {

void BuildMainScene(eng::Scene& scene) {
  // The managers, the board, the columns and the menus join here as their subsystems land.
  scene.CreateObject("MainScene");
}
}  // namespace

void RegisterScenes(eng::Engine& engine) { engine.RegisterScene(kMainScene, BuildMainScene); }
