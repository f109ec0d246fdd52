#pragma once
// The headless loop: frames of exactly 1/60 s with no window, for tests, bots and CI.
#include "engine/core/engine.h"

namespace platform {

struct HeadlessOptions {
  int frames = 600;  // stop after this many frames (or when the game asks to quit)
};

// Runs the frames, then the application-quit step. Answers the number of frames run.
int RunHeadless(eng::Engine& engine, const HeadlessOptions& options);

}  // namespace platform
