/*
 * Handles three commands and returns false for any other name, leaving the answer untouched. A bad
 * field throws before the window is changed. For a screenshot the capture is armed, the engine's
 * present state rendered, and the layout then taken from that same state at framebuffer size, with
 * no game frame in between.
 */
#include "window_driver.h"

#include <stdexcept>
#include <utility>

#include "platform/gl/gl_renderer.h"
#include "screen_layout.h"

using nlohmann::json;

bool WindowDriver::Command(const std::string& cmd, const json& command, eng::Engine& engine, json& answer) {
  if (cmd == "render_stats") {
    const platform::RenderStats& s = window_.renderStats();
    answer = json{{"ok", true}, {"frames", s.frames}, {"drawCalls", s.drawCalls}, {"bytesUploaded", s.bytesUploaded},
                  {"skipped", s.skipped}};
    return true;
  }
  if (cmd == "draw") {
    auto frames = command.find("frames");
    if (frames == command.end() || !frames->is_string() || (*frames != "all" && *frames != "kept" && *frames != "forced"))
      throw std::runtime_error("field \"frames\" must be \"all\", \"kept\" or \"forced\"");
    // Both switches are set every time, so no mode leaks into the next: "kept" gives false and
    // false, "all" true and false, "forced" true and true.
    window_.SetDrawEveryFrame(*frames != "kept");
    window_.SetForceDraw(*frames == "forced");
    answer = json{{"ok", true}};
    return true;
  }
  if (cmd != "screenshot") return false;
  auto file = command.find("file");
  if (file == command.end() || !file->is_string() || file->get<std::string>().empty())
    throw std::runtime_error("field \"file\" must be a file name");
  // The state the last frame left, drawn again (no game frame passes) and saved.
  window_.CaptureNextFrame(file->get<std::string>());
  // Must follow the capture request, which applies to the next frame drawn.
  window_.Render(engine);

  json layout = sim::ScreenLayout(engine, {float(window_.framebufferWidth()), float(window_.framebufferHeight())});
  answer = json{{"ok", true},
                {"file", file->get<std::string>()},
                {"width", window_.framebufferWidth()},
                {"height", window_.framebufferHeight()},
                {"images", std::move(layout["images"])},
                {"labels", std::move(layout["labels"])}};
  return true;
}
