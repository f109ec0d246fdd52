#pragma once
// Base of the colliders. A collider's shape is given in its object's local space and follows the
// object's world transform, scale included (see each shape for how scale applies). Its layer is
// its object's layer. A collider takes part in ray casts and contacts once it has woken (its
// object has been active), while it is enabled and its object is active and not being destroyed.
#include <optional>

#include "engine/physics/raycast_hit.h"
#include "engine/physics/shapes.h"
#include "engine/scene/component.h"

namespace eng {

class RigidBody;

class Collider : public Component {
 public:
  // A trigger reports overlaps (OnTriggerEnter) instead of being solid. Ray casts hit triggers
  // too unless the physics world says otherwise.
  bool isTrigger = false;

  int layer() const;
  // The world-space shape now.
  virtual Shape worldShape() const = 0;
  Aabb bounds() const { return BoundsOf(worldShape()); }
  // The body this collider moves with: on its object or the nearest ancestor (null when none).
  RigidBody* attachedRigidBody() const;
  // This collider alone, active or not.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;
  // Taking part in ray casts and contacts right now.
  bool participates() const;

  void Awake() final;  // joins the engine's physics world
};

}  // namespace eng
