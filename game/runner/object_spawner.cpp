/*
 * Runs a pool of copies through timed slides. Start fills the pool and launches the Spawning
 * routine, which calls SpawnObject at every interval; when a slide completes, its callback
 * switches the copy off and MoveEnded advances currentIndex. That index is the state shared by the
 * timer, outside calls to SpawnObject and the callbacks.
 */
#include "game/runner/object_spawner.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

void ObjectSpawner::Start() {
  objectPool.clear();
  if (!poolObject) {
    if (poolSize > 0) eng::LogError("ObjectSpawner: poolObject is not set; the pool stays empty");
  } else {
    for (int i = 0; i < poolSize; ++i) {
      eng::GameObject& copy = scene().Instantiate(*poolObject, &gameObject());
      copy.SetActive(false);
      objectPool.emplace_back(copy);
    }
  }
  StartRoutine(Spawning());
}

eng::Routine ObjectSpawner::Spawning() {
  co_await eng::WaitSeconds{startDelay};
  for (;;) {
    SpawnObject();
    co_await eng::WaitSeconds{spawnInterval};
  }
}

void ObjectSpawner::SpawnObject() {
  // Covers an empty pool as well as an index set out of range. The index is left as it is, so the
  // next spawn warns again unless something changes it.
  if (currentIndex < 0 || currentIndex >= static_cast<int>(objectPool.size())) {
    eng::LogWarning(kPoolEmptyWarning);
    return;
  }
  if (!spawnTransform) {
    eng::LogError("ObjectSpawner: spawnTransform is not set; nothing is spawned");
    return;
  }
  eng::GameObject* entry = objectPool[static_cast<std::size_t>(currentIndex)].get();
  if (!entry) {
    // Someone destroyed a pooled copy: skip its place so the cycle goes on.
    eng::LogError("ObjectSpawner: pool entry " + std::to_string(currentIndex) + " was destroyed; skipped");
    MoveEnded();
    return;
  }
  const eng::Vec3 at = SpawnPosition();
  entry->SetPosition(at);
  entry->SetActive(true);
  // The callback outlives this call and either object may be destroyed during the slide, so it
  // holds Refs and tests each one separately.
  eng::Ref<ObjectSpawner> self(this);
  eng::Ref<eng::GameObject> moved(entry);
  eng::TweenPosition(*entry, at + eng::Vec3{1, 0, 0}, moveDuration).OnComplete([self, moved] {
    if (eng::GameObject* o = moved.get()) o->SetActive(false);
    if (ObjectSpawner* s = self.get()) s->MoveEnded();
  });
}

void ObjectSpawner::MoveEnded() {
  ++currentIndex;
  // With poolSize 3 the index runs 0, 1, 2, 0; with poolSize 0 it stays at 0.
  if (currentIndex >= poolSize) currentIndex = 0;
}

eng::Vec3 ObjectSpawner::SpawnPosition() const {
  const eng::Vec3 centre = spawnTransform->position();
  if (!randomSpawn) return centre;
  // A uniform point of the unit disc, by rejection from the square around it.
  eng::Random& random = eng::Engine::Current().random();
  float u = 0, v = 0;
  // A draw of (0.9, 0.9) has a squared length of 1.62 and is drawn again; about 79 percent of
  // draws (pi / 4) are kept.
  do {
    u = random.Range(-1.0f, 1.0f);
    v = random.Range(-1.0f, 1.0f);
  } while (u * u + v * v > 1.0f);
  return centre + eng::Vec3{u * spawnRadius, 0, v * spawnRadius};
}

std::optional<ObjectSpawner::WireSphere> ObjectSpawner::Gizmo() const {
  if (!showGizmo || !randomSpawn || !spawnTransform) return std::nullopt;
  return WireSphere{spawnTransform->position(), spawnRadius, gizmoColor};
}
