#pragma once
// A bullet of the finish run. Touching a collider tagged "FinishObject" it plays the haptic
// "FinishBlockHit", knocks 1 off the FinishObject on that collider or above it, and switches
// itself off. Contacts with other tags are ignored.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

class FinishBullet : public eng::Component {
 public:
  static constexpr const char* kHaptic = "FinishBlockHit";

  void OnTriggerEnter(eng::Collider& other) override;
};
