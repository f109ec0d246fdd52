/*
 * Builds each pool's copies once on waking and then serves requests by rotating the pool's queue.
 * Nothing is given back by the user: an object stays queued while in use, so callers must reset
 * whatever its last use left behind, as Finish::Shoot does with tweens.
 */
#include "game/encounters/object_pool.h"

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"

void ObjectPool::Awake() {
  for (Pool& pool : pools) {
    if (!pool.objectPrefab && pool.poolSize > 0) {
      // One badly authored pool leaves the others working.
      eng::LogError("ObjectPool: pool '" + pool.name + "' has no template; it stays empty");
      continue;
    }
    for (int i = 0; i < pool.poolSize; ++i) {
      eng::GameObject& copy = scene().Instantiate(pool.objectPrefab.Get(), &gameObject());
      copy.SetActive(false);
      pool.pooledObjects.push_back(eng::Ref<eng::GameObject>(copy));
    }
  }
}

int ObjectPool::GetIndexWithName(const std::string& name) const {
  for (std::size_t i = 0; i < pools.size(); ++i)
    if (pools[i].name == name) return static_cast<int>(i);
  return -1;
}

eng::GameObject* ObjectPool::GetPooledObject(const std::string& name) {
  const int index = GetIndexWithName(name);
  if (index < 0) return nullptr;
  auto& queue = pools[static_cast<std::size_t>(index)].pooledObjects;
  // Objects destroyed by someone else leave the cycle.
  while (!queue.empty() && !queue.front()) queue.pop_front();
  // Reached for a pool of size 0 and also once every object of a pool has been destroyed.
  if (queue.empty()) throw eng::Error("ObjectPool: pool '" + name + "' has no object to hand out");

  // The reference is copied before pop_front destroys the queue's own. With A, B, C queued, A is
  // answered and the queue becomes B, C, A.
  eng::Ref<eng::GameObject> object = queue.front();
  queue.pop_front();
  object->SetActive(true);
  object->SetParent(nullptr, true);
  queue.push_back(object);
  return object.get();
}
