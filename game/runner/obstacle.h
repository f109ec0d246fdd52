#pragma once
// An obstacle that keeps one of its variants: the node has one child whose children are the
// variants, in order. When it wakes, the chosen one is detached to the top of the scene (keeping
// its world placement) and stays there; the obstacle node and the other variants are left as
// they are.
#include "engine/scene/component.h"

class Obstacle : public eng::Component {
 public:
  Obstacle() = default;
  explicit Obstacle(int obstacleType) : ObstacleType(obstacleType) {}

  int ObstacleType = 1;  // which variant is kept, 1 to 4

  void Awake() override;
};
