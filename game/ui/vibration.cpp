/*
 * Looks the effect up by name in table order, after reading the switch from the store again on
 * each call.
 */
#include "game/ui/vibration.h"

#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"

void Vibration::Play(const std::string& name) {
  eng::Engine& engine = scene().engine();
  if (engine.store().GetInt(kOffKey, 0) != 0) return;  // switched off in the settings
  for (const Vib& vib : vibs) {
    if (vib.name != name) continue;
    eng::Haptics& haptics = engine.Get<eng::Haptics>();
    // Set before Play, as the level may still be that of the last effect.
    haptics.SetOutputLevel(vib.strength);
    haptics.Play(vib.clip);
    return;
  }
  eng::LogWarning("Vib: " + name + " not found");
}
