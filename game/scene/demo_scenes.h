#pragma once
// The small scenes of the stand-alone modules, each runnable on its own (shavings-sim --scene NAME).
#include <string>

#include "engine/core/engine.h"

void RegisterDemoScenes(eng::Engine& engine);
std::string SceneNames();  // "MainScene" and every demo scene, comma separated
