#include "game/core/effect_grantor.h"

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"

float GrantedFactor(UpgradeEffect effect) {
  float f = 1;
  // Inactive ones too: a closed market panel still grants what was bought.
  // The scrape asks every frame: the scene is searched again only after its components changed.
  struct Found {
    const eng::Scene* scene = nullptr;
    std::uint64_t stamp = 0;
    std::vector<EffectGrantor*> grantors;
  };
  thread_local Found found;
  const eng::Scene& scene = eng::Engine::Current().scene();
  if (found.scene != &scene || found.stamp != scene.componentsStamp()) {
    found.grantors = scene.FindAll<EffectGrantor>(/*includeInactive=*/true);
    found.scene = &scene;
    found.stamp = scene.componentsStamp();
  }
  for (const EffectGrantor* g : found.grantors) f *= g->Factor(effect);
  return f;
}
