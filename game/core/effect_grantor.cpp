#include "game/core/effect_grantor.h"

#include "engine/core/engine.h"
#include "engine/scene/scene.h"

float GrantedFactor(UpgradeEffect effect) {
  float f = 1;
  // Inactive ones too: a closed market panel still grants what was bought.
  for (const EffectGrantor* g : eng::Engine::Current().scene().FindAll<EffectGrantor>(/*includeInactive=*/true))
    f *= g->Factor(effect);
  return f;
}
