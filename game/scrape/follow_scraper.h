#pragma once
// Keeps its object at another object's position plus an offset, every frame while the spiral on
// the same object grows (a released spiral is left to physics).
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class FollowScraper : public eng::Component {
 public:
  eng::Ref<eng::GameObject> scraper;  // the object followed
  eng::Vec3 offset{0, 0, 0};          // added to its world position

  void Update() override;  // an absent scraper is a MissingObjectError
};
