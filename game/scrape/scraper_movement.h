#pragma once
// Drives the test scraper forward: its body's velocity is set every frame.
#include "engine/base/math.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"

class ScraperMovement : public eng::Component {
 public:
  eng::Ref<eng::RigidBody> scraper;  // the body moved
  eng::Vec3 velocity{0, 0, 2};       // world units per second

  void Update() override;  // an absent body is a MissingObjectError
};
