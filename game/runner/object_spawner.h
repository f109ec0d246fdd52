#pragma once
// Sends copies of one object out from a spawn point on a timer. The copies are made once, at
// start, into a fixed pool that the spawns cycle through: each spawn switches the next entry on
// at the spawn point (or a random point of a disc around it) and slides it one unit along +x;
// when the slide ends the entry is switched off and the cycle moves on. The cycle moves only
// when a slide ends, so a spawn that comes before the running slide has ended takes the same
// entry again and restarts it from the spawn point.
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"

class ObjectSpawner : public eng::Component {
 public:
  static constexpr const char* kPoolEmptyWarning = "Havuzda daha fazla obje kalmadı.";

  int poolSize = 10;                        // copies made at start; also where the cycle wraps
  // Havuzda saklanacak objenin referansı (the object kept in the pool).
  eng::Ref<eng::GameObject> poolObject;
  // Objelerin spawn olacağı aralık (saniye) (seconds between spawns).
  float spawnInterval = 1.0f;
  float startDelay = 1.0f;                  // seconds before the first spawn
  // Objelerin spawn olacağı noktanın referansı (the spawn point).
  eng::Ref<eng::GameObject> spawnTransform;
  float spawnRadius = 5.0f;                 // radius of the random spawn disc
  bool randomSpawn = false;                 // spawn anywhere on the disc instead of its centre
  float moveDuration = 1.0f;                // seconds of each spawned object's slide
  bool showGizmo = true;                    // draw the spawn disc while authoring
  eng::Color gizmoColor{0, 1, 0, 1};
  std::vector<eng::Ref<eng::GameObject>> objectPool;  // made at start
  int currentIndex = 0;                     // pool entry the next spawn takes

  // One spawn (the timer calls it too).
  void SpawnObject();
  // Authoring toggles: each press inverts its flag.
  void ToggleRandomSpawn() { randomSpawn = !randomSpawn; }
  void ToggleGizmoVisibility() { showGizmo = !showGizmo; }

  // What the authoring view draws: a wire sphere of spawnRadius around the spawn point, only
  // while both showGizmo and randomSpawn are on (and the spawn point is set).
  struct WireSphere {
    eng::Vec3 center;
    float radius;
    eng::Color color;
  };
  std::optional<WireSphere> Gizmo() const;

  void Start() override;

 private:
  eng::Routine Spawning();
  eng::Vec3 SpawnPosition() const;
  void MoveEnded();
};
