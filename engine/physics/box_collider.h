#pragma once
// A box in its object's local space. Scale applies per axis (the box's size times the object's
// world scale), the box turning with the object.
#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  Shape worldShape() const override;
};

}  // namespace eng
