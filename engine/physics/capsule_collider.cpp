/*
 * Turns the local capsule into a world-space segment and radius.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"

namespace eng {

Shape CapsuleCollider::worldShape() const {
  const GameObject& o = gameObject();
  const int axis = std::clamp(direction, 0, 2);
  const Vec3 s = glm::abs(o.lossyScale());
  const float r = std::fabs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float halfHeight = std::fabs(height) * s[axis] * 0.5f;
  // At scale 1, height 2 and radius 0.5 give 1 - 0.5 = 0.5 each way from the centre; 0 leaves a
  // sphere.
  const float halfSegment = std::max(0.0f, halfHeight - r);
  Vec3 local{0, 0, 0};
  local[axis] = 1;
  const Vec3 dir = o.rotation() * local;
  const Vec3 c = o.TransformPoint(center);
  return Capsule{c - dir * halfSegment, c + dir * halfSegment, r};
}

}  // namespace eng
