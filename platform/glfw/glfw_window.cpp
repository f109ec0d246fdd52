#include "platform/glfw/glfw_window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"

namespace platform {
namespace {

std::string g_lastError;  // GLFW reports its reasons through a callback
// Taken while the program starts (static initialisation), for the first frame's start-up time.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

void OnGlfwError(int code, const char* text) {
  g_lastError = std::string(text ? text : "unknown error") + " (GLFW error " + std::to_string(code) + ")";
}

eng::Key KeyFromGlfw(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return eng::Key(int(eng::Key::A) + (key - GLFW_KEY_A));
  switch (key) {
    case GLFW_KEY_SPACE: return eng::Key::Space;
    case GLFW_KEY_ESCAPE: return eng::Key::Escape;
    case GLFW_KEY_ENTER: return eng::Key::Enter;
    case GLFW_KEY_LEFT: return eng::Key::Left;
    case GLFW_KEY_RIGHT: return eng::Key::Right;
    case GLFW_KEY_UP: return eng::Key::Up;
    case GLFW_KEY_DOWN: return eng::Key::Down;
    default: return eng::Key::None;
  }
}

GlfwWindow* Owner(GLFWwindow* w) { return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w)); }

// Under the leak checker only: glfwTerminate unloads the GL driver stack GLFW opened, and memory
// the driver keeps in its globals would then be reported as leaked from an unknown module, which
// no suppression can name. Kept loaded to the end, the driver's memory stays reachable, and what
// it truly leaks is reported under its library's name.
void KeepLoadedLibrariesToExit() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> names;  // opened after the walk, which holds the loader's lock
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0]) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

GlfwWindow::GlfwWindow(const WindowOptions& options) : options_(options) {
  if (options_.width <= 0 || options_.height <= 0)
    throw eng::Error("window size must be positive, got " + std::to_string(options_.width) + "x" +
                     std::to_string(options_.height));
  glfwSetErrorCallback(OnGlfwError);
  g_lastError.clear();
  if (!glfwInit()) throw eng::Error("no display could be opened: " + g_lastError);
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  // The window itself needs no depth: the renderer draws multisampled off screen, then copies.
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_RESIZABLE, options_.screenshot.empty() ? GLFW_TRUE : GLFW_FALSE);
  window_ = glfwCreateWindow(options_.width, options_.height, options_.title.c_str(), nullptr, nullptr);
  if (!window_) {
    const std::string reason = g_lastError;
    glfwTerminate();
    throw eng::Error("no GL ES 3.0 window could be opened: " + reason);
  }
  glfwMakeContextCurrent(window_);
  KeepLoadedLibrariesToExit();  // the driver is loaded once the context is current
  glfwSetWindowUserPointer(window_, this);
  glfwSetMouseButtonCallback(window_, OnMouseButton);
  glfwSetCursorPosCallback(window_, OnCursor);
  glfwSetKeyCallback(window_, OnKey);
  glfwSetWindowFocusCallback(window_, OnFocus);
  glfwSetWindowIconifyCallback(window_, OnIconify);
  glfwSetWindowRefreshCallback(window_, OnRefresh);
  try {
    renderer_ = std::make_unique<GlRenderer>(RendererOptions{.fontFile = options_.fontFile, .samples = options_.samples});
  } catch (...) {
    glfwDestroyWindow(window_);
    glfwTerminate();
    throw;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  eng::LogInfo(std::string("window: ") + (version ? version : "?") + " on " + (device ? device : "?"));
}

GlfwWindow::~GlfwWindow() {
  renderer_.reset();  // its GL objects go while the context is still current
  glfwDestroyWindow(window_);
  glfwTerminate();
}

int GlfwWindow::framebufferWidth() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return w;
}

int GlfwWindow::framebufferHeight() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return h;
}

eng::Vec2 GlfwWindow::ToPixels(double x, double y) const {
  int ww = 0, wh = 0, fw = 0, fh = 0;
  glfwGetWindowSize(window_, &ww, &wh);
  glfwGetFramebufferSize(window_, &fw, &fh);
  const double sx = ww > 0 ? double(fw) / ww : 1, sy = wh > 0 ? double(fh) / wh : 1;
  return {float(x * sx), float(fh - y * sy)};
}

void GlfwWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
  GlfwWindow* self = Owner(w);
  if (!self || !self->engine_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  glfwGetCursorPos(w, &x, &y);
  const eng::Vec2 p = self->ToPixels(x, y);
  if (action == GLFW_PRESS) {
    self->pressed_ = true;
    self->engine_->input().FeedPointerDown(p);
  } else if (action == GLFW_RELEASE && self->pressed_) {
    self->pressed_ = false;
    self->engine_->input().FeedPointerUp(p);
  }
}

void GlfwWindow::OnCursor(GLFWwindow* w, double x, double y) {
  GlfwWindow* self = Owner(w);
  if (!self || !self->engine_ || !self->pressed_) return;
  self->engine_->input().FeedPointerMove(self->ToPixels(x, y));
}

void GlfwWindow::OnKey(GLFWwindow* w, int key, int, int action, int) {
  GlfwWindow* self = Owner(w);
  if (!self || !self->engine_ || action != GLFW_PRESS) return;
  const eng::Key k = KeyFromGlfw(key);
  if (k != eng::Key::None) self->engine_->input().FeedKey(k);
}

void GlfwWindow::OnFocus(GLFWwindow* w, int focused) {
  GlfwWindow* self = Owner(w);
  if (self && self->engine_ && focused == GLFW_FALSE) self->engine_->Pause();
}

void GlfwWindow::OnIconify(GLFWwindow* w, int iconified) {
  GlfwWindow* self = Owner(w);
  if (self && self->engine_ && iconified == GLFW_TRUE) self->engine_->Pause();
}

void GlfwWindow::OnRefresh(GLFWwindow* w) {
  // Uncovered or re-laid out by the system: what the window shows may be gone.
  if (GlfwWindow* self = Owner(w); self && self->renderer_) self->renderer_->Invalidate();
}

void GlfwWindow::Attach(eng::Engine* engine) {
  if (engine_ && engine_->renderer() == this) engine_->AttachRenderer(nullptr);
  engine_ = engine;
  pressed_ = false;
  if (!engine_) return;
  engine_->AttachRenderer(this);
  UpdateScreen(*engine_);
}

const RenderStats& GlfwWindow::renderStats() const { return renderer_->stats(); }

bool GlfwWindow::closed() const { return glfwWindowShouldClose(window_); }

void GlfwWindow::SetIcon(int size, const std::vector<std::uint8_t>& rgba) {
  if (size <= 0 || rgba.size() != static_cast<std::size_t>(size) * size * 4) return;
  GLFWimage image{size, size, const_cast<unsigned char*>(rgba.data())};
  glfwSetWindowIcon(window_, 1, &image);
}

void GlfwWindow::SetVsync(bool on) {
  glfwSwapInterval(on ? 1 : 0);
  vsync_ = on;
}

void GlfwWindow::CaptureNextFrame(std::filesystem::path file) { capture_ = std::move(file); }

void GlfwWindow::UpdateScreen(eng::Engine& engine) const {
  engine.input().screen.width = std::max(framebufferWidth(), 1);
  engine.input().screen.height = std::max(framebufferHeight(), 1);
}

void GlfwWindow::Render(eng::Engine& engine) {
  if (paced_) {
    const auto due = lastFrame_ + std::chrono::microseconds(16667);
    if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
    lastFrame_ = std::max(due, std::chrono::steady_clock::now() - std::chrono::milliseconds(100));
  }
  if (!drawEveryFrame_ && capture_.empty()) {
    glfwPollEvents();
    UpdateScreen(engine);
    return;
  }
  const int fw = framebufferWidth(), fh = framebufferHeight();
  if (!capture_.empty() || forceDraw_) renderer_->Invalidate();  // a picture to read back is drawn afresh
  if (!renderer_->Render(engine, fw, fh)) {
    // Nothing to present: the frame still takes the display's time, or an untouched game
    // would spin through frames as fast as the CPU goes.
    if (vsync_) {
      const GLFWvidmode* mode = glfwGetPrimaryMonitor() ? glfwGetVideoMode(glfwGetPrimaryMonitor()) : nullptr;
      const int hz = mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
      const auto due = lastPresent_ + std::chrono::microseconds(1000000 / hz);
      if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
      lastPresent_ = std::max(due, std::chrono::steady_clock::now() - std::chrono::milliseconds(100));
    }
    glfwPollEvents();
    UpdateScreen(engine);
    return;
  }
  std::exception_ptr failure;
  std::filesystem::path file;
  FramePixels picture;
  if (!capture_.empty()) {
    file = std::move(capture_);
    capture_.clear();
    try {
      renderer_->BindResultForReading();  // the resolved picture, not the multisampled one
      picture = ReadFramebuffer(fw, fh);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } catch (const eng::Error& e) {
      failure = std::make_exception_ptr(eng::Error(std::string(e.what()) + " for " + file.string()));
    }
  }
  glfwSwapBuffers(window_);
  lastPresent_ = std::chrono::steady_clock::now();
  if (!presented_) {
    presented_ = true;
    eng::LogInfo("window: first frame shown " +
                 std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                       g_processStart)
                                    .count()) +
                 " ms after start-up");
  }
  // The picture is encoded once it is on screen.
  if (!file.empty() && !failure) {
    try {
      SavePng(file, picture);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  glfwPollEvents();
  UpdateScreen(engine);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace platform
