#pragma once
// A pressable control. A click runs the "on click" listeners in order (each guarded). The UI
// pointer dispatcher clicks a button on a press and release over it; the automation runner and
// tests call Click() directly. Either way a click only happens while the button can be clicked.
// Copying a button copies its listeners as they are (they keep whatever they captured).
#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Button : public Component {
 public:
  bool interactable = true;
  UiEvent<> onClick;

  void AddListener(UiEvent<>::Listener listener) { onClick.AddListener(std::move(listener)); }
  void RemoveAllListeners() { onClick.RemoveAllListeners(); }

  // Active in the scene, enabled, interactable, and every enclosing group fader interactable and
  // not faded out: a control the player cannot see takes no click.
  bool IsClickable() const;
  // Runs the listeners when clickable; answers whether it did.
  bool Click();

  void Awake() override;  // makes sure the UI pointer dispatcher runs
};

}  // namespace eng
