#pragma once
// Vibration: plays the game's haptic effects by name, reached as Vibration::Ins().
//
// Play(name) plays nothing while the player has switched haptics off (the stored "Vibration"
// is not 0); otherwise it plays the first `vibs` entry of exactly that name at that entry's
// strength. The strength is the haptics' global output level and stays set afterwards. A name
// not in the table logs the warning "Vib: <name> not found" and plays nothing.
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/mono_singleton.h"
#include "game/ui/vib.h"

class Vibration : public eng::MonoSingleton<Vibration> {
 public:
  static constexpr const char* kOffKey = "Vibration";  // saved by the settings: not 0 while switched off
  Vibration() = default;
  explicit Vibration(std::vector<Vib> vibs) : vibs(std::move(vibs)) {}

  std::vector<Vib> vibs;  // the effects, authored in data/tuning/HapticEffects.json

  void Play(const std::string& name);
};
