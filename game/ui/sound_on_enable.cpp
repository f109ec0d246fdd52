/*
 * Hands the component's stored sound name to the AudioManager at enable.
 */
#include "game/ui/sound_on_enable.h"

#include "game/ui/audio_manager.h"

void SoundOnEnable::OnEnable() {
  if (AudioManager* audio = AudioManager::Ins().get()) audio->Play(sound);
}
