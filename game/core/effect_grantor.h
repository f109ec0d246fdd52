#pragma once
// Whatever in the scene raises one of the game's numbers (the upgrade panel, the market) is an
// EffectGrantor; play asks GrantedFactor and never knows who grants.

#include "game/tuning/upgrade_effect.h"

class EffectGrantor {
 public:
  virtual ~EffectGrantor() = default;
  virtual float Factor(UpgradeEffect effect) const = 0;  // 1 when it grants nothing of the kind
};

// The product of every grantor's factor in the current scene: 1 with none.
float GrantedFactor(UpgradeEffect effect);
