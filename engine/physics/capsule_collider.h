#pragma once
// A capsule in its object's local space: a cylinder of `radius` along one local axis, capped by
// half-spheres, `height` long from tip to tip (a height under two radii leaves a sphere).
// The height scales by the object's world scale along that axis, the radius by the larger of
// the other two.
#include "engine/physics/collider.h"

namespace eng {

class CapsuleCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // the long axis: 0 = x, 1 = y, 2 = z (other values are clamped to 0-2)

  Shape worldShape() const override;
};

}  // namespace eng
