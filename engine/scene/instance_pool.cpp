/*
 * Keeps retired copies of a single original and hands them out again before making new ones.
 * Despawn retires a copy and parks it under an inactive holder. Spawn takes parked copies from the
 * back until Scene::Revive accepts one, and instantiates only when none is left.
 */
#include "engine/scene/instance_pool.h"

#include <string>

#include "engine/scene/scene.h"

namespace eng {

void InstancePool::Use(const GameObject& original) {
  if (original_.get() == &original) return;
  for (const Ref<GameObject>& r : parked_)
    if (GameObject* o = r.get()) o->scene().Destroy(*o);
  parked_.clear();
  original_ = Ref<GameObject>(const_cast<GameObject&>(original));
}

GameObject* InstancePool::Reusable(const GameObject& original) {
  Use(original);
  while (!parked_.empty()) {
    GameObject* o = parked_.back().get();
    parked_.pop_back();
    if (o && !o->destroyPending() && &o->scene() == &original.scene()) return o;
  }
  return nullptr;
}

GameObject& InstancePool::Spawn(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  Scene& scene = original.scene();
  while (GameObject* o = Reusable(original)) {
    if (scene.Revive(*o, original, position, rotation, parent)) return *o;
    scene.Destroy(*o);  // changed shape under its last user: not reusable
  }
  return scene.Instantiate(original, position, rotation, parent);
}

GameObject& InstancePool::Spawn(const GameObject& original, GameObject* parent) {
  Scene& scene = original.scene();
  while (GameObject* o = Reusable(original)) {
    if (scene.Revive(*o, original, parent)) return *o;
    scene.Destroy(*o);
  }
  return scene.Instantiate(original, parent);
}

void InstancePool::Prewarm(const GameObject& original, int count) {
  Use(original);
  Scene& scene = original.scene();
  // The holder is inactive, so a copy made under it is not woken. With 3 parked and a count of 5,
  // two are made.
  for (int n = parkedCount(); n < count; ++n) parked_.emplace_back(scene.Instantiate(original, &Holder(scene)));
}

void InstancePool::Despawn(GameObject& copy) {
  if (copy.destroyPending()) return;
  Scene& scene = copy.scene();
  scene.Retire(copy);
  copy.SetParent(&Holder(scene), false);
  // The handle is taken after Retire, which renews the copy's identity; one made earlier would
  // read as absent and the copy could not be reused.
  parked_.emplace_back(copy);
}

int InstancePool::parkedCount() const {
  int n = 0;
  for (const Ref<GameObject>& r : parked_)
    if (r.get()) ++n;
  return n;
}

GameObject& InstancePool::Holder(Scene& scene) {
  GameObject* h = holder_.get();
  // A holder already pending destruction would take newly parked copies down with it.
  if (!h || &h->scene() != &scene || h->destroyPending()) {
    const GameObject* original = original_.get();
    h = &scene.CreateObject((original ? original->name() : std::string("Copies")) + " (pool)");
    h->SetActive(false);
    holder_ = Ref<GameObject>(*h);
  }
  return *h;
}

}  // namespace eng
