#pragma once
// A sphere in its object's local space. Its radius scales by the largest of the object's world
// scale axes (it stays a sphere under uneven scale).
#include "engine/physics/collider.h"

namespace eng {

class SphereCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;

  Shape worldShape() const override;
};

}  // namespace eng
