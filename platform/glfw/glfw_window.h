#pragma once
// The native window: GLFW with an OpenGL ES 3.0 context (through EGL), the GL renderer drawing
// the engine's scene, the mouse's primary button as the pointer and the keyboard as keys.
// It runs no frames itself: attached to an engine it is that engine's renderer, and a driver
// (RunWindow in window_loop.h, or a script runner) calls the engine's Tick once per frame.
// A window that loses the focus or is iconified pauses its engine (the store checkpoints): the
// player may be about to leave the game for good. The events come between frames, never
// inside one.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

struct GLFWwindow;

namespace platform {

class GlRenderer;
struct RenderStats;

struct WindowOptions {
  int width = 720;                   // pixels; portrait by default
  int height = 1280;
  std::string title = "Shavings";
  int frames = 0;                    // RunWindow stops after this many frames; 0 runs until closed or quit
  // When set: RunWindow steps exactly 1/60 s per frame (repeatable pictures), saves the last frame
  // here as a PNG and stops after `frames` frames (at least one).
  std::filesystem::path screenshot;
  std::filesystem::path fontFile;    // the labels' TrueType font
  int samples = 4;                   // multisampling of the drawn picture (1: none)
};

class GlfwWindow final : public eng::FrameRenderer {
 public:
  // Opens the window and its context; throws eng::Error with GLFW's reason when there is no
  // display or no GL ES 3.0 context.
  explicit GlfwWindow(const WindowOptions& options);
  ~GlfwWindow() override;
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  // Becomes the engine's renderer and the source of its pointer and keys, and gives it the screen
  // size; null detaches from the engine attached before.
  void Attach(eng::Engine* engine);
  bool closed() const;                      // the player asked to close the window
  void SetVsync(bool on);                   // present in step with the display (the live game)
  // The window's icon: size x size RGBA pixels, top row first (ignored where the system has none).
  void SetIcon(int size, const std::vector<std::uint8_t>& rgba);
  // Saves the next rendered frame as a PNG before presenting it; a failed save is an eng::Error
  // thrown by that Render (after the frame was presented).
  void CaptureNextFrame(std::filesystem::path file);
  // false: Render draws only a frame to be captured and otherwise just takes the window's
  // events (a scripted run that keeps a few pictures need not draw the frames between them).
  void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  bool drawsEveryFrame() const { return drawEveryFrame_; }
  // true: every frame is drawn even when its picture is on screen already (a benchmark of the
  // drawing itself).
  void SetForceDraw(bool on) { forceDraw_ = on; }
  // true: each Render waits out what is left of 1/60 s since the last, so fixed-step frames
  // (a script) pass in real time, as a player hears them.
  void SetPaced(bool on) { paced_ = on; }

  // After each Tick: draws the frame, saves a requested capture, presents it and takes the
  // window's events, which reach the next frame's input. A frame that would show the picture
  // on screen again is neither drawn nor presented (a capture always is); with vsync on it
  // waits out the display's frame instead, as presenting would have.
  void Render(eng::Engine& engine) override;

  const WindowOptions& options() const { return options_; }
  const RenderStats& renderStats() const;  // what the renderer sent to the GL so far

  // The framebuffer size in pixels (may differ from the window size on high-density screens).
  int framebufferWidth() const;
  int framebufferHeight() const;

 private:
  static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
  static void OnCursor(GLFWwindow* w, double x, double y);
  static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  static void OnFocus(GLFWwindow* w, int focused);
  static void OnIconify(GLFWwindow* w, int iconified);
  static void OnRefresh(GLFWwindow* w);
  eng::Vec2 ToPixels(double x, double y) const;  // window point (top-left) -> pixels (bottom-left)
  void UpdateScreen(eng::Engine& engine) const;  // the framebuffer size into the engine's input

  WindowOptions options_;
  GLFWwindow* window_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  eng::Engine* engine_ = nullptr;  // while attached
  std::filesystem::path capture_;  // the next frame's PNG, when asked for
  bool pressed_ = false;
  bool presented_ = false;  // the first frame was shown
  bool drawEveryFrame_ = true;
  bool forceDraw_ = false;
  bool paced_ = false;
  bool vsync_ = false;
  std::chrono::steady_clock::time_point lastPresent_{};
  std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace platform
