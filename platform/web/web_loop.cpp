#include "platform/web/web_loop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "platform/gl/gl_renderer.h"

namespace platform {
namespace {

// The canvas's place on the page in CSS pixels: left, top, width, height.
EM_JS(void, shavings_canvas_rect, (const char* selector, double* out), {
  const canvas = document.querySelector(UTF8ToString(selector));
  const r = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0, width : 1, height : 1};
  HEAPF64[(out >> 3) + 0] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
});

// The page going out of sight (another tab, the phone's home screen, a closed tab, a reload) is
// the last moment it surely runs: the game pauses. The events come between animation frames.
EM_JS(void, shavings_listen_for_hiding, (void* loop), {
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") _shavings_page_hidden(loop);
    else _shavings_page_shown(loop);
  });
  window.addEventListener("pagehide", () => _shavings_page_hidden(loop));
  window.addEventListener("pageshow", () => { if (document.visibilityState !== "hidden") _shavings_page_shown(loop); });
});

// The screen's safe-area insets on the canvas, in its pixels (left, top, right, bottom): the
// page measures them on every layout (index.html); 0 where it has none.
EM_JS(void, shavings_safe_insets, (double* out), {
  const s = Module["safeInsets"] || [ 0, 0, 0, 0 ];
  for (let i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = s[i] || 0;
});

EM_JS(void, shavings_first_frame, (), {
  if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});

EM_JS(void, shavings_frame_failed, (const char* text), {
  if (Module["onFailure"]) Module["onFailure"](UTF8ToString(text));
});

// The page's own choice of the models' pixel density (Module.sceneDensity, device pixels per CSS
// pixel), or 0 for the default.
EM_JS(double, shavings_scene_density, (), { return Number(Module["sceneDensity"]) || 0; });

eng::Key KeyFromBrowser(const char* key) {
  const std::string k = key;
  if (k.size() == 1 && std::isalpha(static_cast<unsigned char>(k[0])))
    return eng::KeyFromName(std::string(1, char(std::toupper(static_cast<unsigned char>(k[0])))));
  if (k == " ") return eng::Key::Space;
  if (k == "Escape") return eng::Key::Escape;
  if (k == "Enter") return eng::Key::Enter;
  if (k == "ArrowLeft") return eng::Key::Left;
  if (k == "ArrowRight") return eng::Key::Right;
  if (k == "ArrowUp") return eng::Key::Up;
  if (k == "ArrowDown") return eng::Key::Down;
  return eng::Key::None;
}

constexpr double kFrameCostWeight = 1.0 / 60;  // the mean follows about a second of frames
// The models are drawn at no more than 1.5 device pixels per CSS pixel, multisampled: on a
// DPR-3 phone a quarter of the pixels, where software or a small GPU spends its frame, while
// the interface and its text keep every device pixel. Past 1.5 the edges of the models (already
// smoothed 4x) gain little a player sees at arm's length.
constexpr double kSceneDensity = 1.5;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void shavings_page_hidden(void* loop) { static_cast<WebLoop*>(loop)->PageHidden(); }
extern "C" EMSCRIPTEN_KEEPALIVE void shavings_page_shown(void* loop) { static_cast<WebLoop*>(loop)->PageShown(); }

WebLoop::WebLoop(eng::Engine& engine, const RendererOptions& renderer, std::string canvas)
    : engine_(engine), canvas_(std::move(canvas)), options_(renderer) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;  // WebGL2 is GL ES 3.0, the renderer's only dialect
  attrs.minorVersion = 0;
  attrs.depth = EM_TRUE;
  attrs.antialias = EM_FALSE;  // the renderer draws multisampled off screen itself
  attrs.alpha = EM_FALSE;
  context_ = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
  if (context_ <= 0) throw eng::Error("this browser gives no WebGL2 context");
  emscripten_webgl_make_context_current(context_);
  renderer_ = std::make_unique<GlRenderer>(renderer);
}

WebLoop::~WebLoop() {
  if (engine_.renderer() == this) engine_.AttachRenderer(nullptr);
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebLoop::Start() {
  engine_.AttachRenderer(this);
  const char* c = canvas_.c_str();
  emscripten_set_touchstart_callback(c, this, EM_TRUE, &WebLoop::OnTouch);
  emscripten_set_touchmove_callback(c, this, EM_TRUE, &WebLoop::OnTouch);
  emscripten_set_touchend_callback(c, this, EM_TRUE, &WebLoop::OnTouch);
  emscripten_set_touchcancel_callback(c, this, EM_TRUE, &WebLoop::OnTouch);
  // Moves and the release are heard on the whole window, so a drag that leaves the canvas ends.
  emscripten_set_mousedown_callback(c, this, EM_TRUE, &WebLoop::OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebLoop::OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebLoop::OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebLoop::OnKey);
  emscripten_set_webglcontextlost_callback(c, this, EM_TRUE, &WebLoop::OnContextLost);
  emscripten_set_webglcontextrestored_callback(c, this, EM_TRUE, &WebLoop::OnContextRestored);
  shavings_listen_for_hiding(this);
  emscripten_request_animation_frame_loop(&WebLoop::OnAnimationFrame, this);
}

void WebLoop::PageHidden() {
  hidden_ = true;
  if (!handedOver_) engine_.Pause();
}

void WebLoop::HandOver() {
  handedOver_ = true;
}

void WebLoop::PageShown() {
  hidden_ = false;
  lastMs_ = -1;  // the time out of sight is no game time
}

int WebLoop::OnAnimationFrame(double nowMs, void* self) { return static_cast<WebLoop*>(self)->Step(nowMs); }

bool WebLoop::Step(double nowMs) {
  // A hidden page plays nothing (browsers mostly stop its frames anyway, not all of them).
  if (handedOver_ || failed_) return false;  // the frames end
  if (hidden_) return true;
  const double started = emscripten_get_now();
  emscripten_get_canvas_element_size(canvas_.c_str(), &width_, &height_);
  width_ = std::max(width_, 1);
  height_ = std::max(height_, 1);
  engine_.input().screen.width = width_;
  engine_.input().screen.height = height_;
  double rect[4];
  shavings_canvas_rect(canvas_.c_str(), rect);
  const double dpr = rect[2] > 0 ? double(width_) / rect[2] : 1;
  const double density = shavings_scene_density() > 0 ? shavings_scene_density() : kSceneDensity;
  renderer_->SetSceneScale(float(std::min(1.0, density / std::max(dpr, 1e-3))));
  double insets[4];
  shavings_safe_insets(insets);
  engine_.input().screen.safeInsets = {float(insets[0]), float(insets[1]), float(insets[2]), float(insets[3])};
  // The animation frame's own clock; the engine's clock caps a long stall (a hidden tab).
  const float step = lastMs_ < 0 ? eng::Clock::kHeadlessStep : float((nowMs - lastMs_) / 1000.0);
  lastMs_ = nowMs;
  bool goesOn = false;
  try {
    goesOn = engine_.Tick(step);
  } catch (const std::exception& e) {
    // What the engine's steps do not catch (a renderer that cannot draw) ends the game on the
    // page, said to the player, rather than a frozen or wrongly drawn canvas.
    eng::LogError(std::string("the game stopped: ") + e.what());
    shavings_frame_failed(e.what());
    return false;
  }
  const double cost = emscripten_get_now() - started;
  meanFrameMs_ = frames_ == 0 ? cost : meanFrameMs_ + (cost - meanFrameMs_) * kFrameCostWeight;
  if (++frames_ == 1) shavings_first_frame();
  return goesOn;
}

int WebLoop::OnContextLost(int, const void*, void* userData) {
  auto* self = static_cast<WebLoop*>(userData);
  self->contextLost_ = true;
  eng::LogWarning("the browser took the GL context away; the game plays on undrawn until it is back");
  return EM_TRUE;  // asks for it back
}

int WebLoop::OnContextRestored(int, const void*, void* userData) {
  auto* self = static_cast<WebLoop*>(userData);
  emscripten_webgl_make_context_current(self->context_);
  self->framesBefore_ += self->renderer_->stats().frames;
  self->renderer_->ForgetContext();
  try {
    self->renderer_ = std::make_unique<GlRenderer>(self->options_);
  } catch (const std::exception& e) {
    eng::LogError(std::string("the game stopped: ") + e.what());
    shavings_frame_failed(e.what());
    self->failed_ = true;
    return EM_TRUE;
  }
  self->contextLost_ = false;
  eng::LogInfo("renderer: the GL context is back");
  return EM_TRUE;
}

void WebLoop::Render(eng::Engine& engine) {
  if (contextLost_) return;
  emscripten_webgl_make_context_current(context_);
  renderer_->Render(engine, width_, height_);
}

eng::Vec2 WebLoop::ToPixels(long clientX, long clientY) const {
  double r[4];
  shavings_canvas_rect(canvas_.c_str(), r);
  const double sx = r[2] > 0 ? width_ / r[2] : 1, sy = r[3] > 0 ? height_ / r[3] : 1;
  return {float((double(clientX) - r[0]) * sx), float(height_ - (double(clientY) - r[1]) * sy)};
}

void WebLoop::Press(eng::Vec2 p) { engine_.input().FeedPointerDown(p); }
void WebLoop::Move(eng::Vec2 p) { engine_.input().FeedPointerMove(p); }
void WebLoop::Release(eng::Vec2 p) { engine_.input().FeedPointerUp(p); }

int WebLoop::OnTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
  auto* self = static_cast<WebLoop*>(userData);
  // Single touch: the first finger down is the pointer until it lifts; the others are ignored.
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const eng::Vec2 p = self->ToPixels(t.clientX, t.clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (self->finger_ < 0 && !self->mouseHeld_) {
        self->finger_ = t.identifier;
        self->Press(p);
      }
    } else if (t.identifier == self->finger_) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        self->Move(p);
      } else {
        self->finger_ = -1;
        self->Release(p);
      }
    }
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

int WebLoop::OnMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
  auto* self = static_cast<WebLoop*>(userData);
  if (self->finger_ >= 0) return EM_FALSE;
  const eng::Vec2 p = self->ToPixels(e->clientX, e->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    if (e->button != 0 || self->mouseHeld_) return EM_FALSE;
    self->mouseHeld_ = true;
    self->Press(p);
    return EM_TRUE;
  }
  if (!self->mouseHeld_) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    self->Move(p);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) {
    self->mouseHeld_ = false;
    self->Release(p);
  }
  return EM_FALSE;
}

int WebLoop::OnKey(int, const EmscriptenKeyboardEvent* e, void* userData) {
  auto* self = static_cast<WebLoop*>(userData);
  if (e->repeat || e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
  const eng::Key key = KeyFromBrowser(e->key);
  if (key == eng::Key::None) return EM_FALSE;
  self->engine_.input().FeedKey(key);
  return EM_TRUE;
}

}  // namespace platform
