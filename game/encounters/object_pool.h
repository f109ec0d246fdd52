#pragma once
// Named pools of pre-made objects, handed out in a fixed cycle: with poolSize N the (N + 1)-th
// request answers the first object again, whether or not its previous user is done with it.
#include <deque>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"

struct Pool {
  std::string name;
  std::deque<eng::Ref<eng::GameObject>> pooledObjects;  // built when the manager is created
  eng::Ref<eng::GameObject> objectPrefab;
  int poolSize = 0;
};

class ObjectPool : public eng::MonoSingleton<ObjectPool> {
 public:
  std::vector<Pool> pools;

  // Fills every pool with poolSize copies of its template, switched off, under this object. A
  // pool without a template is logged as an error and stays empty.
  void Awake() override;

  // The front object of the first pool named exactly `name` (case-sensitive), switched on,
  // detached from its parent and queued again at the back. No such pool: null. A pool with no
  // object (size 0) cannot hand one out: an eng::Error naming it.
  eng::GameObject* GetPooledObject(const std::string& name);
  // Index of the first pool named exactly `name`, or -1.
  int GetIndexWithName(const std::string& name) const;
};
