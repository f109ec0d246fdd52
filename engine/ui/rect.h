#pragma once
// An axis-aligned rectangle (screen pixels or canvas units), min corner bottom-left.
#include "engine/base/math.h"

namespace eng {

struct Rect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};

  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Half-open, [min, max): a rectangle of no size (a control scaled to 0) holds no point, and a
  // press on the edge two controls share belongs to one of them only.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace eng
