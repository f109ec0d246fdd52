#include "game/scene/demo_scenes.h"

#include <array>

#include "game/scene/main_scene.h"

namespace {

struct Demo {
  const char* name;
  void (*build)(eng::Scene&);
};

// The modules' demo builders join this table as they land.
constexpr std::array<Demo, 0> kDemos{};

}  // namespace

void RegisterDemoScenes(eng::Engine& engine) {
  for (const Demo& d : kDemos) engine.RegisterScene(d.name, d.build);
}

std::string SceneNames() {
  std::string out = kMainScene;
  for (const Demo& d : kDemos) out += std::string(", ") + d.name;
  return out;
}
