#pragma once
// A group of interface elements faded, disabled or made click-through together: its alpha
// multiplies the alpha of everything below it, interactable=false makes the buttons below not
// respond (they still catch presses), blocksRaycasts=false lets presses pass through the
// elements below. Enclosing faders combine up to one with ignoreParentGroups set.
#include "engine/scene/component.h"

namespace eng {

class GameObject;

class GroupFader : public Component {
 public:
  GroupFader() = default;
  explicit GroupFader(float alpha) { SetAlpha(alpha); }

  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;  // stops the combination with faders further up

  float alpha() const { return alpha_; }
  void SetAlpha(float a);  // clamped to 0-1 (NaN reads as 0)

  // Combined over the object and its ancestors (enabled faders only).
  static float EffectiveAlpha(const GameObject& object);
  static bool Interactable(const GameObject& object);
  static bool BlocksRaycasts(const GameObject& object);

 private:
  float alpha_ = 1;
};

}  // namespace eng
