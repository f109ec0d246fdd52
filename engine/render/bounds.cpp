/*
 * Tests points against an axis-aligned box and turns two corners, such as (0,0,0) and (2,4,6),
 * into centre and half-size (1,2,3).
 */
#include "engine/render/bounds.h"

namespace eng {

bool Bounds::Contains(Vec3 p) const {
  const Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Bounds Bounds::FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

}  // namespace eng
