#pragma once
// Copies of one template, reused instead of made and destroyed. A copy handed back (Despawn) is
// retired at once: switched off, its OnDestroy steps run, and every handle to it reads as absent,
// as after a Destroy; it is parked, inactive, under the pool's holder object. The next Spawn makes
// a parked copy a new copy again in place (Scene::Revive: every component copied anew from the
// template, woken as a new copy is), so it behaves exactly as Instantiate's copy would, without
// new objects, and leaves the scene's components (and what is cached under its stamp) unchanged.
//
// A component that owns a pool keeps it as a plain member; a copy of the component starts with an
// empty pool. The holder and the parked copies go with the scene (a load); the pool then starts
// empty again.
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace eng {

class InstancePool {
 public:
  InstancePool() = default;
  InstancePool(const InstancePool&) {}  // the copy of an owner starts with nothing parked
  InstancePool& operator=(const InstancePool&) { return *this; }

  // A copy of `original` at a world position and rotation (under `parent` if given), as
  // Scene::Instantiate makes one. Parked copies of another original are destroyed first.
  GameObject& Spawn(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // A copy under `parent` keeping the original's local placement (none: its world placement).
  GameObject& Spawn(const GameObject& original, GameObject* parent = nullptr);
  // Makes copies ahead (at load, not in play), up to `count` parked; they are never woken until
  // spawned.
  void Prewarm(const GameObject& original, int count);
  // Takes a copy back at once. One already pending destruction is left to it.
  void Despawn(GameObject& copy);
  int parkedCount() const;  // copies waiting to be reused

 private:
  void Use(const GameObject& original);  // parked copies of another original are destroyed
  GameObject* Reusable(const GameObject& original);  // the next parked copy, null when none
  GameObject& Holder(Scene& scene);

  Ref<GameObject> original_;
  Ref<GameObject> holder_;
  std::vector<Ref<GameObject>> parked_;
};

}  // namespace eng
