#pragma once
// The window's driver: one engine Tick per frame at the measured frame time, paced to the
// game's target frame rate.
#include "platform/glfw/glfw_window.h"

namespace platform {

// Attaches the window to the engine and ticks until the window is closed, the game quits or the
// window's frame count is reached, then runs the application-quit step and detaches. Answers the
// number of frames run. With a screenshot asked for, every step is exactly 1/60 s and the last
// frame is saved; a failed save is an eng::Error (after the quit step).
int RunWindow(GlfwWindow& window, eng::Engine& engine);

}  // namespace platform
