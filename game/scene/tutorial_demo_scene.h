#pragma once
// The tutorial step sequencer on its own, built from the authored step list
// (data/tuning/TutorialSteps.json in the data folder): the markers and swipe points, the hand,
// the sequencer, a camera, and a "NextTutorial" control at the bottom of the screen.
//
// On a fresh install nothing shows until the NextTutorial control is pressed; from then on the
// authored event lists advance the steps, and the last step waits for the control again, which
// ends the tutorial (saved -1). The sequencer's saved step resumes it after a restart.
//
// A missing or malformed step list is an eng::DataError naming the file and field, thrown
// before anything is placed in the scene.
#include "engine/scene/scene.h"

void BuildTutorialDemoScene(eng::Scene& scene);
