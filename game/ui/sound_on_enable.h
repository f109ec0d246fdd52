#pragma once
// SoundOnEnable: plays one named sound of the AudioManager each time its object is enabled,
// so a template's copies (a merge burst, a coin pop-up) and a screen that opens are heard. It
// is how the scene builder ties sounds to moments, the way an audio event sits on a prefab; the
// AudioManager's rules apply ("Mute" silences it, an unknown name warns). Nothing plays when
// there is no AudioManager.
#include <string>
#include <utility>

#include "engine/scene/component.h"

class SoundOnEnable : public eng::Component {
 public:
  SoundOnEnable() = default;
  explicit SoundOnEnable(std::string sound) : sound(std::move(sound)) {}

  std::string sound;

  void OnEnable() override;
};
