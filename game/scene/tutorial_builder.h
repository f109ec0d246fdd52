#pragma once
// The first-run guide's part of "MainScene": the guide's pointing hand under the heads-up
// canvas ("Canvas"), laid out hidden, and the TutorialManager under "Managers". Built after the
// board, whose Drop control the guide hides on a first launch. The step sequencer is not part of
// this scene (it has its own demo scene): both would read the same "Tutorial" key.
#include "engine/scene/scene.h"

void BuildTutorial(eng::Scene& scene);
