/*
 * Gates clicks on the state of the button, its object and the enclosing faders, tested afresh at
 * each click, so nothing needs refreshing when a parent changes.
 */
#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/ui_pointer.h"

namespace eng {

bool Button::IsClickable() const {
  return interactable && enabled() && gameObject().activeInHierarchy() && !gameObject().destroyPending() &&
         GroupFader::Interactable(gameObject()) && GroupFader::EffectiveAlpha(gameObject()) > 0;
}

// True means the click was accepted, even with no listeners added.
bool Button::Click() {
  if (!IsClickable()) return false;
  onClick.Invoke(this, "on click");
  return true;
}

void Button::Awake() {
  if (Engine::HasCurrent()) Engine::Current().Get<UiPointer>();
}

}  // namespace eng
