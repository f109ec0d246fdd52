/*
 * Turns the engine's current screen into a canvas scale and a size in canvas units. Nothing is
 * cached: size() goes through scaleFactor(), which reads the screen again, so the results follow a
 * resize. With no current engine, the reference resolution stands in for the screen.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui_pointer.h"

namespace eng {

Vec2 Canvas::screenSize() const {
  if (!Engine::HasCurrent()) return referenceResolution;
  const Screen& s = Engine::Current().input().screen;
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

Rect SafeRectOf(const Screen& s) {
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  // A NaN or infinite inset counts as 0, which also keeps NaN out of std::clamp.
  const auto inset = [](float v, float most) { return std::isfinite(v) ? std::clamp(v, 0.0f, most) : 0.0f; };
  const float left = inset(s.safeInsets.left, w), bottom = inset(s.safeInsets.bottom, h);
  Rect r{{left, bottom}, {w - inset(s.safeInsets.right, w), h - inset(s.safeInsets.top, h)}};
  // Insets that cross collapse to zero size: width 100 with left 70 and right 60 gives min 70, max
  // 40, raised to 70.
  r.max = glm::max(r.max, r.min);
  return r;
}

Rect Canvas::safeScreenRect() const {
  if (!Engine::HasCurrent()) return screenRect();
  return SafeRectOf(Engine::Current().input().screen);
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::Fit) {
    const Vec2 safe = safeScreenRect().size();
    // The negated tests also catch NaN. Falling back to 1 keeps size() from dividing by zero.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(safe.x > 0) || !(safe.y > 0)) return 1;
    return std::min(safe.x / referenceResolution.x, safe.y / referenceResolution.y);
  }
  const Vec2 screen = screenSize();
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0))
    return 1;
  // Geometric blend: halfway between a 2x-wide and a 2x-tall screen is 1x, not 1.25x.
  const float m = Clamp01(match);
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(logW, logH, m));
}

Vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

void Canvas::Awake() {
  if (Engine::HasCurrent()) Engine::Current().Get<UiPointer>();
}

}  // namespace eng
