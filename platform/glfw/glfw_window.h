#pragma once
// The native window: GLFW with an OpenGL ES 3.0 context (through EGL), the GL renderer drawing
// the engine's scene, the mouse's primary button as the pointer and the keyboard as keys.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"

struct GLFWwindow;

namespace platform {

class GlRenderer;

struct WindowOptions {
  int width = 720;                   // pixels; portrait by default
  int height = 1280;
  std::string title = "Shavings";
  int frames = 0;                    // stop after this many frames; 0 runs until closed or quit
  // When set: steps exactly 1/60 s per frame (repeatable pictures), saves the last frame here as
  // a PNG and stops after `frames` frames (at least one).
  std::filesystem::path screenshot;
  std::filesystem::path fontFile;    // the labels' TrueType font
  int samples = 4;                   // multisampling of the drawn picture (1: none)
};

class GlfwWindow {
 public:
  // Opens the window and its context; throws eng::Error with GLFW's reason when there is no
  // display or no GL ES 3.0 context.
  explicit GlfwWindow(const WindowOptions& options);
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  // Runs frames until the window is closed, the game quits or the frame count is reached, then
  // the application-quit step. Answers the number of frames run. A failed screenshot is an
  // eng::Error (after the quit step).
  int Run(eng::Engine& engine);

  // One frame's parts, for drivers that step the engine themselves (the script mode): the
  // window's events and the engine's screen size; then the drawn frame shown.
  void PollEvents(eng::Engine& engine);
  void Present(eng::Engine& engine);
  // Saves the last presented frame as a PNG; eng::Error when it cannot.
  void SaveScreenshot(const std::filesystem::path& file);
  bool closeRequested() const;

  // The framebuffer size in pixels (may differ from the window size on high-density screens).
  int framebufferWidth() const;
  int framebufferHeight() const;

 private:
  static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
  static void OnCursor(GLFWwindow* w, double x, double y);
  static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  eng::Vec2 ToPixels(double x, double y) const;  // window point (top-left) -> pixels (bottom-left)

  WindowOptions options_;
  GLFWwindow* window_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  eng::Engine* engine_ = nullptr;  // while running
  bool pressed_ = false;
};

}  // namespace platform
