/*
 * Runs the engine from one loop: each pass measures the time since the last one began, ticks once,
 * then sleeps off the rest of the target frame time. A screenshot run takes fixed steps and skips
 * vsync and the sleep. Both ways out of the loop quit the engine while the window is still
 * attached, then detach it.
 */
#include "platform/glfw/window_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

int RunWindow(GlfwWindow& window, eng::Engine& engine) {
  using Steady = std::chrono::steady_clock;
  const WindowOptions& options = window.options();
  const bool capture = !options.screenshot.empty();
  const int limit = capture ? std::max(options.frames, 1) : options.frames;
  const long long first = engine.clock().frameCount();
  window.Attach(&engine);
  // Vsync paces the live game; a capture runs as fast as it can.
  window.SetVsync(!capture);
  try {
    auto last = Steady::now();
    for (int i = 0; (limit <= 0 || i < limit) && !window.closed(); ++i) {
      const auto frameStart = Steady::now();
      // The measured step; the clock caps a long stall at its maxDeltaTime.
      const float measured = std::chrono::duration<float>(frameStart - last).count();
      last = frameStart;
      // Asked for before the Tick whose Render saves it: with frames = 3, at i == 2.
      if (capture && i == limit - 1) window.CaptureNextFrame(options.screenshot);
      if (!engine.Tick(capture || i == 0 ? eng::Clock::kHeadlessStep : measured)) break;
      const int target = engine.clock().targetFrameRate();
      if (!capture && target > 0) {
        // Measured from the frame's start: at a target of 50, a 15 ms Tick leaves 5 ms.
        const auto next = frameStart + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / target));
        if (Steady::now() < next) std::this_thread::sleep_until(next);
      }
    }
  } catch (...) {
    engine.Quit();
    window.Attach(nullptr);
    throw;
  }
  engine.Quit();
  window.Attach(nullptr);
  return int(engine.clock().frameCount() - first);
}

}  // namespace platform
