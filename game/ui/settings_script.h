#pragma once
// SettingsScript: the settings panel. A settings button pops the sound and vibration toggles in
// (growing with one full turn) and out; each toggle flips its saved setting in the plain store
// ("Mute", "Vibration": 1 = off, 0 = on) and its icon and background colour (red off, green on).
//
// Each toggle button is an icon image (soundButtonImage, vibrationButtonImage) whose parent node
// carries the button's background image; the parent is what grows and shrinks. The toggles read
// the current state from the icon shown, not from the store. The players re-read the store at
// every request, so a toggle takes effect for the next sound or haptic effect.
//
// With a menu (the card the toggles sit on, with its words and close control), opening shows it
// and closes any other open menu; it hides again once the toggles have shrunk away.
#include "engine/base/math.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"

class SettingsScript : public eng::Component {
 public:
  eng::TextureHandle muteSprite;          // sound icon while muted
  eng::TextureHandle unmuteSprite;        // sound icon while sound is on
  eng::TextureHandle vibrationOnSprite;   // vibration icon while haptics are on
  eng::TextureHandle vibrationOffSprite;  // vibration icon while haptics are off
  eng::Ref<eng::Image> soundButtonImage;      // the sound icon; its parent holds the background
  eng::Ref<eng::Image> vibrationButtonImage;  // the vibration icon; its parent holds the background
  bool _areSettingsVisible = false;       // the two toggle buttons are out
  eng::Ref<eng::GameObject> menu;         // optional: the card the toggles sit on, shown while they are out

  static constexpr eng::Color kOffColor{1, 0, 0, 1};
  static constexpr eng::Color kOnColor{0, 1, 0, 1};

  // Bound to the settings button and the two toggle buttons.
  void ToggleSettingsButtons();
  void ToggleSound();
  void ToggleVibration();

  // Shows the stored settings: the "off" icon and red when the value is not 0, else the "on"
  // icon and green (no key reads as on).
  void LoadSettings();
  // Both toggle buttons at scale 0, at once.
  void HideSettingsButtons();
  // Scale to targetScale on every axis and rotation to targetRotation (degrees, axis by axis, so
  // (0, 0, 360) is a full turn), both over 0.2 s, linear.
  void AnimateButtons(eng::GameObject& parent, float targetScale, eng::Vec3 targetRotation);

  void Start() override;  // LoadSettings(), then HideSettingsButtons()
};
