/*
 * Builds the world-space box; abs keeps its half extents non-negative under mirroring scales.
 */
#include "engine/physics/box_collider.h"

#include "engine/scene/game_object.h"

namespace eng {

Shape BoxCollider::worldShape() const {
  const GameObject& o = gameObject();
  return Obb{o.TransformPoint(center), o.rotation(), glm::abs(size * o.lossyScale()) * 0.5f};
}

}  // namespace eng
