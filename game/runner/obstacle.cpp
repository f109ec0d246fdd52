/*
 * Picks a variant by a number that counts from 1 and checks it against the children really
 * present, so a wrong number is logged instead of reaching child().
 */
#include "game/runner/obstacle.h"

#include <string>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"

void Obstacle::Awake() {
  eng::GameObject& self = gameObject();
  // A node without children counts as having 0 variants, which rejects every ObstacleType.
  const int variants = self.childCount() > 0 ? self.child(0).childCount() : 0;
  if (ObstacleType < 1 || ObstacleType > variants) {
    eng::LogError("Obstacle '" + self.name() + "': ObstacleType " + std::to_string(ObstacleType) +
                  " has no variant (it has " + std::to_string(variants) + "); nothing is detached");
    return;
  }
  self.child(0).child(ObstacleType - 1).SetParent(nullptr, /*keepWorld=*/true);
}
