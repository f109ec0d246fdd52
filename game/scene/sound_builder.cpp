/*
 * Attaches sounds to an already built scene by matching object names. Buttons get press listeners,
 * while other objects are found by a walk down from the scene's roots and given a SoundOnEnable
 * component. Both passes see just what exists at the time of the call, so an object renamed or
 * created later gets no sound, and no error tells of it.
 */
#include "game/scene/sound_builder.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/ui/audio_manager.h"
#include "game/ui/drop_sounds.h"
#include "game/ui/sound_on_enable.h"

namespace {

void PlaySound(const char* name) {
  if (AudioManager* audio = AudioManager::Ins().get()) audio->Play(name);
}

// Every object of that name, templates under inactive holders included.
void SoundOn(eng::GameObject& root, const std::string& object, const char* sound) {
  // The walk goes on below a match, so nested objects of the same name each get their own
  // component.
  if (root.name() == object) root.AddComponent<SoundOnEnable>(sound);
  for (eng::GameObject* child : root.children()) SoundOn(*child, object, sound);
}

void SoundOn(eng::Scene& scene, const char* object, const char* sound) {
  for (eng::GameObject* root : scene.Roots()) SoundOn(*root, object, sound);
}

}  // namespace

void BindSounds(eng::Scene& scene) {
  for (eng::Button* button : scene.FindAll<eng::Button>(true)) {
    const std::string& name = button->name();
    if (name == "Buy" || name == "Drop") continue;
    button->AddListener([] { PlaySound("Click"); });
    if (name == "Sound") {
      // The setting is read at press time, so the new value must be stored before this listener
      // runs: nonzero stops both sounds, zero starts Music alone.
      button->AddListener([] {
        AudioManager* audio = AudioManager::Ins().get();
        if (!audio) return;
        if (eng::Engine::Current().store().GetInt(AudioManager::kMuteKey, 0) != 0) {
          audio->Stop("Music");
          audio->Stop("Scrape");
        } else {
          audio->Play("Music");
        }
      });
    }
  }
  SoundOn(scene, "MergeParticle", "Merge");
  SoundOn(scene, "GiftParticle", "Buy");
  SoundOn(scene, "SellPopUp", "Coin");
  SoundOn(scene, "MoneyPopUp", "Coin");
  SoundOn(scene, "DiamondUI", "Coin");
  SoundOn(scene, "EndGameMenu", "Win");
  SoundOn(scene, "FailMenu", "Fail");
  SoundOn(scene, "FailMessage", "Fail");
  SoundOn(scene, "UnlockPanel", "Unlock");
  scene.CreateObject("DropSounds").AddComponent<DropSounds>();
}
