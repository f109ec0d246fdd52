/*
 * Turns forces and torques into velocity, and velocity into motion of the object. The Add methods
 * either store an acceleration in pending_ for the next step or change a velocity at once,
 * depending on the mode. Integrate then spends the stored part, applies drag, the spin cap and the
 * constraints, and moves the object. Awake puts the body into the engine's physics world.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace eng {

namespace {
constexpr float kMinMass = 1e-7f;

// Radius of a sphere around `p` holding the shape.
float ReachFrom(Vec3 p, const Shape& shape) {
  if (auto* s = std::get_if<Sphere>(&shape)) return glm::length(s->center - p) + s->radius;
  if (auto* c = std::get_if<Capsule>(&shape))
    return std::max(glm::length(c->a - p), glm::length(c->b - p)) + c->radius;
  const Obb& b = std::get<Obb>(shape);
  // The half diagonal reaches the farthest corner, so this bounds the box at any rotation, though
  // it may be larger than needed.
  return glm::length(b.center - p) + glm::length(b.halfExtents);
}
}  // namespace

Vec3 RigidBody::position() const { return gameObject().position(); }
Quat RigidBody::rotation() const { return gameObject().rotation(); }

float RigidBody::effectiveInertia() const {
  const float m = std::max(mass, kMinMass);
  if (inertia > 0) return inertia;
  float r = 0;
  const Vec3 p = position();
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) r = std::max(r, ReachFrom(p, c->worldShape()));
  if (!(r > 0) || !std::isfinite(r)) r = 0.5f;  // no colliders: a unit-wide ball
  // Mass 1 and reach 0.5 give 0.4 × 1 × 0.25 = 0.1. The lower bound keeps AddTorque from dividing
  // by zero.
  return std::max(0.4f * m * r * r, kMinMass);
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic) return;
  const float m = std::max(mass, kMinMass);
  switch (mode) {
    // Integrate multiplies this by the step: force 10 on mass 2 over 0.02 s adds 0.1 to velocity,
    // while an Impulse of 10 adds 5 at once.
    case ForceMode::Force: pending_.force += force / m; break;
    case ForceMode::Acceleration: pending_.force += force; break;
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force: pending_.torque += torque / effectiveInertia(); break;
    case ForceMode::Acceleration: pending_.torque += torque; break;
    case ForceMode::Impulse: angularVelocity += torque / effectiveInertia(); break;
    case ForceMode::VelocityChange: angularVelocity += torque; break;
  }
}

void RigidBody::AddRelativeTorque(Vec3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void RigidBody::ApplyConstraints() {
  for (int i = 0; i < 3; ++i) {
    // Shifting the X bit by i gives the Y and Z bits, so the bits of each group must stay
    // consecutive in X, Y, Z order.
    if (constraints & (FreezePositionX << i)) velocity[i] = 0;
    if (constraints & (FreezeRotationX << i)) angularVelocity[i] = 0;
  }
}

void RigidBody::Integrate(float dt, Vec3 gravity) {
  const Vec3 force = pending_.force, torque = pending_.torque;
  // Cleared before the early return, so forces stored ahead of a kinematic or zero-length step are
  // dropped instead of piling up.
  pending_.force = Vec3{0, 0, 0};
  pending_.torque = Vec3{0, 0, 0};
  if (isKinematic || !(dt > 0)) return;

  velocity += (force + (useGravity ? gravity : Vec3{0, 0, 0})) * dt;
  // Dividing, rather than subtracting a share, means that even a huge drag only brings velocity
  // towards zero and never reverses it.
  velocity /= 1 + std::max(drag, 0.0f) * dt;
  angularVelocity += torque * dt;
  angularVelocity /= 1 + std::max(angularDrag, 0.0f) * dt;
  const float spin = glm::length(angularVelocity);
  const float cap = std::max(maxAngularVelocity, 0.0f);
  if (spin > cap) angularVelocity *= spin > 0 ? cap / spin : 0.0f;
  // Runs after every velocity change and before the move, so impulses along a frozen axis are
  // removed too.
  ApplyConstraints();

  GameObject& o = gameObject();
  o.SetPosition(o.position() + velocity * dt);
  const float angle = glm::length(angularVelocity) * dt;
  // A zero spin has no axis to normalize. The turn is multiplied on the left because
  // angularVelocity is in world axes; the outer normalize stops rounding drift.
  if (angle > 0 && std::isfinite(angle))
    o.SetRotation(glm::normalize(glm::angleAxis(angle, glm::normalize(angularVelocity)) * o.rotation()));
}

void RigidBody::Awake() {
  Engine* engine = nullptr;
  try {
    engine = &scene().engine();
  } catch (const MissingObjectError&) {
    return;  // a scene without an engine has no physics world
  }
  firstFrame_ = engine->clock().frameCount() + 1;
  engine->Get<PhysicsWorld>().Add(*this);
}

}  // namespace eng
