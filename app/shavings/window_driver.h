#pragma once
// The automation runner's commands against the real window: every game frame is drawn and
// shown, and "screenshot" draws the current frame once more and saves it as a PNG. Its answer lists, beside the
// file, where the visible pictures and labels are (screen_layout.h), so a check can look at
// each of them in the picture:
//   {"ok":true,"file":"...","width":W,"height":H,"images":[...],"labels":[...]}
// {"cmd":"draw","frames":"kept"} draws only the frames a screenshot keeps from then on (a tour
// spends its time on the game, not on pictures nobody sees); "all" draws every frame again
// (every frame whose picture changed); "forced" draws every frame whatever (a benchmark).
// "render_stats" answers what the renderer sent to the GL since the window opened, and the
// frames it did not draw since their picture was on screen already:
//   {"ok":true,"frames":N,"drawCalls":N,"bytesUploaded":N,"skipped":N}
#include <nlohmann/json.hpp>

#include "platform/glfw/glfw_window.h"
#include "sim_runner.h"

class WindowDriver : public sim::Driver {
 public:
  explicit WindowDriver(platform::GlfwWindow& window) : window_(window) {}

  // The window becomes the engine's renderer, so each of its Ticks draws and shows a frame.
  void Started(eng::Engine& engine) override { window_.Attach(&engine); }
  void Stopping(eng::Engine&) override { window_.Attach(nullptr); }
  bool Command(const std::string& cmd, const nlohmann::json& command, eng::Engine& engine,
               nlohmann::json& answer) override;

 private:
  platform::GlfwWindow& window_;
};
