#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui_pointer.h"

namespace eng {

Vec2 Canvas::screenSize() const {
  if (!Engine::HasCurrent()) return referenceResolution;
  const Screen& s = Engine::Current().input().screen;
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

float Canvas::scaleFactor() const {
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
