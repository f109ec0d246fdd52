#pragma once
// The browser's frame loop: the canvas's WebGL2 context and the GL ES renderer, one engine
// frame per animation frame of the page (never a loop of its own), the first finger or the
// mouse's primary button as the pointer, and the keyboard's development keys.
//
// The page lays the canvas out (platform/web/index.html: full screen in portrait with
// devicePixelRatio, 9:16 letterboxed on a landscape screen); each frame reads the canvas's pixel
// size, so a resize or a rotation is followed at the next frame. Pointer positions are the
// canvas's own pixels, origin bottom-left, as the engine's input wants them.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "platform/gl/gl_renderer.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;

namespace platform {

class WebLoop final : public eng::FrameRenderer {
 public:
  // Makes the WebGL2 context on the canvas (a CSS selector) and the renderer; throws eng::Error
  // when the browser gives no WebGL2, eng::DataError when the font cannot be read.
  WebLoop(eng::Engine& engine, const RendererOptions& renderer, std::string canvas = "#canvas");
  ~WebLoop();
  WebLoop(const WebLoop&) = delete;
  WebLoop& operator=(const WebLoop&) = delete;

  // Attaches itself as the engine's renderer, starts the input listeners and the animation
  // frames, then returns: the browser calls back, and each callback is one engine Tick. After
  // the first frame is drawn the page's Module.onFirstFrame() is called, if it has one. The
  // frames stop when the game has quit. From then on the page being hidden (visibilitychange to
  // hidden, pagehide) pauses the game: no frame runs, and its store writes what still waits;
  // being shown again goes on from there (the page suspends and resumes the sound itself).
  // Each frame takes the screen's safe-area insets the page measured (Module.safeInsets).
  // The browser taking the GL context away (a GPU reset, a phone short of memory) leaves the
  // game playing undrawn; given back, the renderer is made afresh and the next frame drawn.
  void Start();
  void PageHidden();
  void PageShown();
  // Another tab plays now: no frame runs again, so this one never writes the save again.
  void HandOver();

  // Draws the frame the engine's Tick has just run into the canvas.
  void Render(eng::Engine& engine) override;

  // The mean cost of the last frames' work (engine frame and drawing), in milliseconds.
  double meanFrameMs() const { return meanFrameMs_; }
  // Frames drawn into the canvas so far; the others showed the picture already there.
  double framesDrawn() const { return double(framesBefore_ + renderer_->stats().frames); }

 private:
  bool Step(double nowMs);
  eng::Vec2 ToPixels(long clientX, long clientY) const;
  void Press(eng::Vec2 p);
  void Move(eng::Vec2 p);
  void Release(eng::Vec2 p);

  static int OnAnimationFrame(double nowMs, void* self);
  static int OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static int OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static int OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static int OnContextLost(int type, const void* reserved, void* self);
  static int OnContextRestored(int type, const void* reserved, void* self);

  eng::Engine& engine_;
  std::string canvas_;
  int context_ = 0;  // the WebGL context handle
  RendererOptions options_;
  std::unique_ptr<GlRenderer> renderer_;
  double lastMs_ = -1;
  double meanFrameMs_ = 0;
  std::uint64_t framesBefore_ = 0;  // drawn by the renderers of contexts lost since
  int frames_ = 0;
  int width_ = 1, height_ = 1;  // the canvas's pixels at the last frame
  long finger_ = -1;            // the identifier of the finger that is the pointer, -1 when none
  bool mouseHeld_ = false;
  bool hidden_ = false;      // the page is out of sight: no frames
  bool handedOver_ = false;  // another tab plays: no frames, no checkpoint, for good
  bool contextLost_ = false; // the browser took the GL context away: the game plays, undrawn
  bool failed_ = false;      // the renderer could not be made again: the page says so, no frames
};

}  // namespace platform
