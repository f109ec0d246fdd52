#include "engine/ui/group_fader.h"

#include <cmath>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"

namespace eng {

namespace {
// Visits the enabled faders from the object up, stopping after one that ignores its parents.
// f answers false to stop early.
template <class F>
void ForEachFader(const GameObject& object, F&& f) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool last = false;
    for (const GroupFader* g : o->GetComponents<GroupFader>()) {
      if (!g->enabled()) continue;
      if (!f(*g)) return;
      last = last || g->ignoreParentGroups;
    }
    if (last) return;
  }
}
}  // namespace

void GroupFader::SetAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : Clamp01(a); }

float GroupFader::EffectiveAlpha(const GameObject& object) {
  float a = 1;
  ForEachFader(object, [&](const GroupFader& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool GroupFader::Interactable(const GameObject& object) {
  bool yes = true;
  ForEachFader(object, [&](const GroupFader& g) { return yes = g.interactable; });
  return yes;
}

bool GroupFader::BlocksRaycasts(const GameObject& object) {
  bool yes = true;
  ForEachFader(object, [&](const GroupFader& g) { return yes = g.blocksRaycasts; });
  return yes;
}

}  // namespace eng
