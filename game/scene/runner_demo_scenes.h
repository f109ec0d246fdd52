#pragma once
// The small scenes of the runner modules, each runnable on its own.
//
// BuildRunnerDemoScene: a cube travelling along a winding path, steered sideways by dragging
// (within +-3), turning into the drag. Carries the LevelSystem and GameManager it reads.
// BuildSpawnerDemoScene: crates sliding out of random points of a disc every half second from a
// pool of six, and an obstacle that keeps its second variant.
// BuildProjectorDemoScene: three paths and two objects whose placement tools (run as in the
// editor) attach them to the nearest path on the first frame.
#include "engine/scene/scene.h"

void BuildRunnerDemoScene(eng::Scene& scene);
void BuildSpawnerDemoScene(eng::Scene& scene);
void BuildProjectorDemoScene(eng::Scene& scene);
