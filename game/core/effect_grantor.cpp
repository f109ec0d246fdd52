#include "game/core/effect_grantor.h"

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"

namespace {

const std::vector<EffectGrantor*>& Grantors() {
  // Inactive ones too: a closed market panel still grants what was bought.
  // The scrape asks every frame: the scene is searched again only after a component was added
  // (or a load), or when one of the grantors found has been destroyed since. A destroy elsewhere
  // (a spent effect) costs nothing.
  struct Found {
    const eng::Scene* scene = nullptr;
    std::uint64_t added = 0;
    std::vector<EffectGrantor*> grantors;
    std::vector<eng::Ref<eng::Component>> owners;  // the components they are, to see them go
  };
  thread_local Found found;
  const eng::Scene& scene = eng::Engine::Current().scene();
  bool stale = found.scene != &scene || found.added != scene.componentsAddedStamp();
  for (const eng::Ref<eng::Component>& owner : found.owners) stale = stale || !owner.get();
  if (stale) {
    found.grantors = scene.FindAll<EffectGrantor>(/*includeInactive=*/true);
    found.owners.clear();
    for (EffectGrantor* g : found.grantors) found.owners.emplace_back(dynamic_cast<eng::Component*>(g));
    found.scene = &scene;
    found.added = scene.componentsAddedStamp();
  }
  return found.grantors;
}

}  // namespace

float GrantedFactor(UpgradeEffect effect) {
  float f = 1;
  for (const EffectGrantor* g : Grantors()) f *= g->Factor(effect);
  return f;
}

