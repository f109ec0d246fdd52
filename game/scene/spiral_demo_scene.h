#pragma once
// The spiral mesh generator on a test surface: a scraper driving forward that a press lowers
// into the surface (a spiral grows at it) and a release lifts (the spiral flies off), with a
// camera following the scraper.
#include "engine/scene/scene.h"

void BuildSpiralDemoScene(eng::Scene& scene);
