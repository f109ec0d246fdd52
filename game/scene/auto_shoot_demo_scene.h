#pragma once
// The automatic gun on its own: a two-handed gun firing cubes down the lane, alternating hands,
// with a camera looking on from the side.
#include "engine/scene/scene.h"

void BuildAutoShootDemoScene(eng::Scene& scene);
