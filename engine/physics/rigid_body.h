#pragma once
// A rigid body: its object is moved by the physics world every frame (Phase::Physics) with the
// frame's scaled step, by semi-implicit Euler: velocity first (gravity, forces, drag), then
// position and rotation from the new velocities. It moves the object's world position and
// rotation; a kinematic body is left where code puts it.
//
// There is no collision response between solid bodies: bodies pass through each other and
// through solid colliders. Colliders only serve ray casts and trigger contacts.
//
// Inertia is one number for every axis (the body spins about the axis a torque points along).
// Left at 0 it is that of a solid sphere of the body's mass wrapping its colliders (2/5 m r²).
// As in the source engine, spin is capped at maxAngularVelocity (default 7 radians/s).
//
// A body made during frame F starts moving in frame F+1, like every other timed thing.
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace eng {

enum class ForceMode {
  Force,           // mass-dependent, over the next step (applied × step)
  Acceleration,    // mass-independent, over the next step
  Impulse,         // mass-dependent change of velocity, at once
  VelocityChange,  // change of velocity, at once
};

class RigidBody : public Component {
 public:
  // Constraint bits (world axes), combined with |.
  static constexpr unsigned FreezePositionX = 1u << 1;
  static constexpr unsigned FreezePositionY = 1u << 2;
  static constexpr unsigned FreezePositionZ = 1u << 3;
  static constexpr unsigned FreezeRotationX = 1u << 4;
  static constexpr unsigned FreezeRotationY = 1u << 5;
  static constexpr unsigned FreezeRotationZ = 1u << 6;
  static constexpr unsigned FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
  static constexpr unsigned FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
  static constexpr unsigned FreezeAll = FreezePosition | FreezeRotation;

  float mass = 1;                // kept above 1e-7 when used
  bool useGravity = true;
  bool isKinematic = false;      // not moved by the world; forces on it are dropped
  Vec3 velocity{0, 0, 0};        // world units per second
  Vec3 angularVelocity{0, 0, 0}; // world axis times radians per second
  float drag = 0;                // velocity is divided by (1 + drag × step) every step
  float angularDrag = 0.05f;
  float inertia = 0;             // moment about every axis; 0 = the sphere estimate above
  float maxAngularVelocity = 7;  // radians per second
  unsigned constraints = 0;      // Freeze... bits

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);      // body's own axes
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);            // world axes
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);    // body's own axes

  Vec3 position() const;
  Quat rotation() const;
  float effectiveInertia() const;  // the moment used for torques now

  // One integration step (the physics world calls it; dt in seconds).
  void Integrate(float dt, Vec3 gravity);

  void Awake() final;  // joins the engine's physics world

 private:
  friend class PhysicsWorld;
  // Forces waiting for the next step. A copied body starts without any.
  struct Pending {
    Vec3 force{0, 0, 0};   // already divided by mass: an acceleration
    Vec3 torque{0, 0, 0};  // already divided by inertia: an angular acceleration
    Pending() = default;
    Pending(const Pending&) {}
    Pending& operator=(const Pending&) { return *this; }
  };
  Pending pending_;
  long long firstFrame_ = 0;  // frames before this one do not move it
  void ApplyConstraints();
};

}  // namespace eng
