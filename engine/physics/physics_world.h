#pragma once
// The physics world of one engine: every collider and rigid body that has woken in it, ray casts
// against the colliders, and the physics step (Phase::Physics): rigid bodies are moved, then
// trigger contacts are raised.
//
// Ray casts answer the nearest collider struck within the maximum distance whose object's layer
// is in the mask, among colliders that are enabled on active objects not being destroyed. A ray
// starting inside a collider does not hit that collider.
//
// Trigger contacts: a pair of colliders of different objects, at least one of them a trigger,
// whose shapes overlap (touching counts). By default any such pair counts, bodies or not; set
// triggersNeedRigidBody to ask, as the source engine does, for a RigidBody attached to at least
// one of the two (on the collider's object or an ancestor). Colliders moving with the same body
// never make a pair. When the overlap of a pair begins, OnTriggerEnter(other collider) runs on
// every component (enabled or not) of the earlier-woken collider's object, then of the other's; when a
// collider's attached body sits on an ancestor, that object is told as well. It runs once per
// overlap: again only after the pair has stopped overlapping (or one side stopped taking part)
// for a step. An exception in a handler is logged and the others still run; a pair whose
// collider a handler has switched off or destroyed is skipped. Contacts are checked every frame,
// even when the time scale is 0 (code can move things while time stands still).
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/service.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/shapes.h"
#include "engine/render/camera.h"

namespace eng {

class Collider;
class RigidBody;

class PhysicsWorld : public Service {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Engine& engine);
  static PhysicsWorld& Current();  // of Engine::Current()

  Vec3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;      // ray casts strike triggers too
  bool triggersNeedRigidBody = false;  // see above

  // Nearest hit; the ray's direction need not be unit length (a zero one hits nothing).
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                    std::uint32_t layerMask = LayerMask::Everything) const;
  // Every hit, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     std::uint32_t layerMask = LayerMask::Everything) const;
  // A ray from the camera through a screen point (pixels, origin bottom-left); the distance is
  // measured from the camera's near plane.
  std::optional<RaycastHit> RaycastFromCamera(const Camera& camera, Vec2 screenPoint,
                                              float maxDistance = kInfinity,
                                              std::uint32_t layerMask = LayerMask::Everything) const;

  // One physics step: bodies move by dt seconds, then trigger contacts are raised.
  void Step(float dt);
  void OnPhase(Phase p) override;

  // Joining (the components call these when they wake).
  void Add(Collider& collider);
  void Add(RigidBody& body);
  // Colliders taking part now, in waking order.
  std::vector<Collider*> colliders() const;

 private:
  struct Contact {
    Ref<Collider> a, b;
  };
  using PairKey = std::pair<const Anchor*, const Anchor*>;
  using Touching = std::vector<std::pair<PairKey, Contact>>;  // sorted by key
  struct Entry {
    Collider* collider;
    Shape shape;
    Aabb box;
    bool trigger;
    bool bodyKnown = false;  // the attached body is looked up only for pairs that get that far
    RigidBody* body = nullptr;
    RigidBody* Body();
  };

  void MoveBodies(float dt);
  void RaiseContacts();
  void Tell(const Contact& pair);
  std::vector<RaycastHit> Hits(const Ray& ray, float maxDistance, std::uint32_t layerMask, bool nearestOnly) const;

  Engine& engine_;
  std::vector<Ref<Collider>> colliders_;  // waking order; dead ones pruned each step
  std::vector<Ref<RigidBody>> bodies_;
  Touching touching_;                     // pairs overlapping at the last step
  // Scratch of the contact step, kept between frames so a steady frame allocates nothing.
  Touching still_;
  std::vector<Entry> live_;
  std::vector<std::size_t> order_, triggers_, solids_;
  std::vector<std::pair<std::size_t, std::size_t>> overlapping_;
  std::vector<Contact> begun_;
};

}  // namespace eng
