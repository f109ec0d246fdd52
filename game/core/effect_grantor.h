#pragma once
// Whatever in the scene raises one of the game's numbers (the upgrade panel, the market) is an
// EffectGrantor; play asks GrantedFactor and never knows who grants.
#include <vector>

#include "game/tuning/upgrade_effect.h"

// The levels of an effect a grantor still sells.
struct EffectLadder {
  std::vector<int> prices;  // the next level's price first; empty: nothing more for sale
  float gainShare = 0;      // the next level raises the effect by this share of what it is now
};

class EffectGrantor {
 public:
  virtual ~EffectGrantor() = default;
  virtual float Factor(UpgradeEffect effect) const = 0;  // 1 when it grants nothing of the kind
  virtual EffectLadder LadderOf(UpgradeEffect) const { return {}; }
};

// The product of every grantor's factor in the current scene: 1 with none.
float GrantedFactor(UpgradeEffect effect);
// The first ladder in the scene that still sells levels of `effect` (empty with none).
EffectLadder OfferedLadder(UpgradeEffect effect);
