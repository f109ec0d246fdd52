#pragma once
// An axis-aligned box: centre and half-size.
#include "engine/base/math.h"

namespace eng {

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};  // half the size on each axis

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(Vec3 p) const;  // edges included
  static Bounds FromMinMax(Vec3 min, Vec3 max);
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace eng
