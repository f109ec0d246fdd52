/*
 * Connects a collider to its object, its body and the physics world. Awake registers it with the
 * world, while Raycast tests the current world shape directly, without asking whether the collider
 * participates.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"

namespace eng {

int Collider::layer() const { return gameObject().layer(); }

RigidBody* Collider::attachedRigidBody() const { return gameObject().GetComponentInParent<RigidBody>(); }

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
  const float len = glm::length(ray.direction);
  // Negated so that a NaN length is refused along with zero.
  if (!(len > 0) || !std::isfinite(len)) return std::nullopt;
  // With a unit direction, distances are in world units: (0, 0, 2) becomes (0, 0, 1).
  const Ray unit{ray.origin, ray.direction / len};
  const auto hit = IntersectRay(unit, worldShape(), maxDistance);
  if (!hit) return std::nullopt;
  RaycastHit out;
  out.collider = const_cast<Collider*>(this);
  out.gameObject = &gameObject();
  out.distance = hit->distance;
  out.point = unit.GetPoint(hit->distance);
  out.normal = hit->normal;
  return out;
}

bool Collider::participates() const { return isActiveAndEnabled(); }

void Collider::Awake() {
  Engine* engine = nullptr;
  try {
    engine = &scene().engine();
  } catch (const MissingObjectError&) {
    return;  // a scene without an engine has no physics world
  }
  engine->Get<PhysicsWorld>().Add(*this);
}

}  // namespace eng
