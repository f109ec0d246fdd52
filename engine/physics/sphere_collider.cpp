/*
 * Places the local sphere in the world.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"

namespace eng {

Shape SphereCollider::worldShape() const {
  const GameObject& o = gameObject();
  const Vec3 s = glm::abs(o.lossyScale());
  // Absolute values keep mirrored objects valid: radius 0.5 under scale (1, -3, 2) becomes 1.5.
  return Sphere{o.TransformPoint(center), std::fabs(radius) * std::max({s.x, s.y, s.z})};
}

}  // namespace eng
