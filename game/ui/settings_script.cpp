/*
 * Draws two stored switches as icon and background colour, and flips them on a press. Start paints
 * both from the store and shrinks their buttons to nothing; from then on the sprite on the icon is
 * the working state, which Flip reads before it writes the store. ToggleSettingsButtons flips
 * _areSettingsVisible at once, and its delayed hide step looks at that flag again before it puts
 * the card away. Buttons and backgrounds are reached through the icon's parent, and a missing one
 * throws.
 */
#include "game/ui/settings_script.h"

#include <string>

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/group_fader.h"
#include "game/ui/audio_manager.h"
#include "game/ui/menu_manager.h"
#include "game/ui/vibration.h"

namespace {

constexpr float kButtonSeconds = 0.2f;
constexpr float kColorSeconds = 0.05f;

// The toggle button an icon sits on: the icon's parent node.
eng::GameObject& ButtonOf(const eng::Ref<eng::Image>& icon, const char* which) {
  eng::GameObject* parent = icon->gameObject().parent();
  if (!parent) throw eng::MissingObjectError(std::string("SettingsScript: the ") + which + " icon has no parent button");
  return *parent;
}

eng::Image& BackgroundOf(const eng::Ref<eng::Image>& icon, const char* which) {
  eng::Image* background = ButtonOf(icon, which).GetComponent<eng::Image>();
  if (!background)
    throw eng::MissingObjectError(std::string("SettingsScript: the ") + which + " button has no background image");
  return *background;
}

// Shows one setting as stored: any value other than 0 is "off".
void ShowStored(int stored, const eng::Ref<eng::Image>& icon, const char* which, const eng::TextureHandle& onSprite,
                const eng::TextureHandle& offSprite) {
  const bool off = stored != 0;
  icon->sprite = off ? offSprite : onSprite;
  BackgroundOf(icon, which).color = off ? SettingsScript::kOffColor : SettingsScript::kOnColor;
}

// Flips one setting from what its icon shows, and saves it (1 = off).
void Flip(eng::Store& store, const char* key, const eng::Ref<eng::Image>& icon, const char* which,
          const eng::TextureHandle& onSprite, const eng::TextureHandle& offSprite) {
  // Looked up before anything changes, so a missing parent or background throws with icon and
  // store still in agreement.
  eng::Image& background = BackgroundOf(icon, which);
  // Any sprite other than onSprite counts as off: the on icon saves 1, another saves 0. The two
  // sprites must therefore differ, and LoadSettings must have set one of them first.
  const bool wasOn = icon->sprite == onSprite;
  icon->sprite = wasOn ? offSprite : onSprite;
  eng::TweenColor(background, wasOn ? SettingsScript::kOffColor : SettingsScript::kOnColor, kColorSeconds);
  store.SetInt(key, wasOn ? 1 : 0);
}

}  // namespace

void SettingsScript::Start() {
  LoadSettings();
  HideSettingsButtons();
}

void SettingsScript::LoadSettings() {
  eng::Store& store = scene().engine().store();
  ShowStored(store.GetInt(AudioManager::kMuteKey, 0), soundButtonImage, "sound", unmuteSprite, muteSprite);
  ShowStored(store.GetInt(Vibration::kOffKey, 0), vibrationButtonImage, "vibration", vibrationOnSprite, vibrationOffSprite);
}

void SettingsScript::HideSettingsButtons() {
  ButtonOf(soundButtonImage, "sound").SetLocalScale(eng::Vec3(0));
  ButtonOf(vibrationButtonImage, "vibration").SetLocalScale(eng::Vec3(0));
}

void SettingsScript::ToggleSettingsButtons() {
  const bool wereOut = _areSettingsVisible;
  _areSettingsVisible = !_areSettingsVisible;
  const float scale = wereOut ? 0.0f : 1.0f;
  const eng::Vec3 rotation = wereOut ? eng::Vec3(0, 0, 0) : eng::Vec3(0, 0, 360);
  AnimateButtons(ButtonOf(soundButtonImage, "sound"), scale, rotation);
  AnimateButtons(ButtonOf(vibrationButtonImage, "vibration"), scale, rotation);
  eng::GameObject* card = menu.get();
  if (!card) return;
  eng::GroupFader* fader = card->GetComponent<eng::GroupFader>();
  // A fade left over from a close less than 0.2 s ago would go on lowering the alpha after it is
  // set to 1 below.
  if (fader) eng::KillTweens(*fader);
  if (!wereOut) {
    card->SetActive(true);
    if (fader) {
      // Undoes what the last close left behind: alpha 0 and presses let through.
      fader->SetAlpha(1);
      fader->blocksRaycasts = true;
    }
    if (MenuManager* menus = MenuManager::Ins().get()) menus->CloseMenusExcept(*card);
    return;
  }
  // Closing: it fades with the toggles, and lets presses through at once (a tap on Buy right
  // after closing is a tap on Buy).
  eng::Ref<SettingsScript> self(this);
  // Runs when the 0.2 s are over. By then the component may be gone or the panel open again, so
  // both are checked, and a reopened card stays up.
  auto hide = [self] {
    SettingsScript* s = self.get();
    if (s && !s->_areSettingsVisible)
      if (eng::GameObject* c = s->menu.get()) c->SetActive(false);
  };
  if (fader) {
    fader->blocksRaycasts = false;
    eng::TweenFade(*fader, 0, kButtonSeconds).SetEase(eng::Easing::Linear).OnComplete(hide);
  } else {
    // Without a fader this tween changes nothing on screen: it is a timer of the same length.
    eng::TweenValue(0, 1, kButtonSeconds).SetTarget(*card).OnComplete(hide);
  }
}

void SettingsScript::AnimateButtons(eng::GameObject& parent, float targetScale, eng::Vec3 targetRotation) {
  eng::TweenScale(parent, targetScale, kButtonSeconds).SetEase(eng::Easing::Linear);
  // Beyond360 lets the 360 degrees of opening play as a turn; as an orientation 360 equals 0, with
  // nothing to animate.
  eng::TweenRotation(parent, targetRotation, kButtonSeconds, eng::RotateMode::Beyond360).SetEase(eng::Easing::Linear);
}

void SettingsScript::ToggleSound() {
  Flip(scene().engine().store(), AudioManager::kMuteKey, soundButtonImage, "sound", unmuteSprite, muteSprite);
}

void SettingsScript::ToggleVibration() {
  Flip(scene().engine().store(), Vibration::kOffKey, vibrationButtonImage, "vibration", vibrationOnSprite, vibrationOffSprite);
}
