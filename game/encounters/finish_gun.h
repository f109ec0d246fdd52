#pragma once
// The gun of the finish run (on the object carrying the gun's collider, below the Finish).
// Touching a block (tag "FinishObject") it switches its own first collider off, plays
// ParticleGunHitWall when there is one and ends the run (Finish::GunHitTheWall). Touching money
// (tag "Money") it flies one diamond to the coin counter from the pickup's first child (the
// pickup itself when it has none), switches the pickup's collider off and destroys the pickup.
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"

class FinishGun : public eng::Component {
 public:
  static constexpr const char* kMoneyTag = "Money";

  eng::Ref<eng::ParticleSystem> ParticleGunHitWall;  // may be absent

  void OnTriggerEnter(eng::Collider& other) override;
};
