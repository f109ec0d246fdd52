#pragma once
// The finish run on its own: a lane of numbered blocks in rows with money pickups between them,
// a gun at its start, the runner steering it by drag, and the menus' coin counter the money's
// diamonds fly to. Pressing B starts the run (200 bullets).
#include "engine/scene/scene.h"

inline constexpr const char* kFinishDemoScene = "FinishDemo";

void BuildFinishDemoScene(eng::Scene& scene);
