#pragma once
// A self-contained automatic gun. When its object starts with `autoshoot` on, it fires on a fixed
// rhythm from shoot point 0 (single cycle) or from points 0 and 1 in turn (dual-hand cycle, the
// choice made once at start): each projectile grows in at its point, flies ahead along the local
// z axis of `shootPool`, shrinks away and goes back, switched off, to `bulletReload`. Projectiles
// are reused in a fixed cycle, whether or not the earlier flight is over.
//
// A cycle ends for good at its next turn once `autoshoot` (for the dual cycle, or `dualHand`) is
// off; switching it on again does not restart it.
#include <deque>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"

class AutoShoot : public eng::Component {
 public:
  static constexpr const char* kAutoShootMustBeOn = "Auto Shoot açık olmalı!";
  static constexpr const char* kNeedTwoShootPoints = "Atış noktası listesinin boyutu 1 den büyük olmalı!";

  std::vector<eng::Ref<eng::GameObject>> shootPoint;  // entry 0 the first hand, entry 1 the second
  eng::Ref<eng::GameObject> bulletReload;             // holder of idle projectiles
  eng::Ref<eng::GameObject> shootPool;                // holder of projectiles in flight
  eng::Ref<eng::GameObject> bullet;                   // projectile template
  bool autoshoot = false;
  float shootSpeed = 1;     // shots a second of one cycle; the flight lasts 1 / shootSpeed
  float destroySpeed = 1;   // the closing shrink lasts 1 / destroySpeed seconds
  float shootDelay = 0;     // seconds a grown projectile waits before it flies
  float spawnTime = 0;      // seconds to grow to full size at the shoot point
  float shootRange = 1;     // distance flown forward
  bool dualHand = false;
  float dualHandDelay = 1;  // the second hand fires 1 / dualHandDelay seconds after the first
  int poolSize = 0;
  std::deque<eng::Ref<eng::GameObject>> _objectPool;

  // Builds the pool and starts the cycle when `autoshoot` is on; otherwise the gun stays silent.
  void Start() override;

  // --- authoring toggles ---
  void AutoShootOn();       // dualHand off, autoshoot inverted
  void AutoShootOff();      // autoshoot inverted
  void DualAutoShootOn();   // dualHand inverted
  // dualHand inverted, unless autoshoot is off or there are fewer than two shoot points: then
  // only the matching warning is logged.
  void DualAutoShootOff();

 private:
  eng::Routine SingleCycle();
  eng::Routine DualHandCycle();
  // Fires one projectile from the point. An empty pool (poolSize 0) is an eng::Error.
  void ShootObject(eng::GameObject& point);
  void CheckAndRefillPool();
  eng::GameObject& SpawnFromPool();
  eng::GameObject& MakeProjectile();
};
