/*
 * Polls the game state each frame and compares it with what was remembered from the last one, so a
 * sound is started or stopped only on a change.
 */
#include "game/ui/drop_sounds.h"

#include "game/core/game_manager.h"
#include "game/scrape/stun_scrape_controller.h"
#include "game/ui/audio_manager.h"

void DropSounds::LateUpdate() {
  GameManager* game = GameManager::Ins().get();
  AudioManager* audio = AudioManager::Ins().get();
  // The remembered flags stay untouched here, so a change is still noticed once both managers
  // exist.
  if (!game || !audio) return;
  const bool dropping = game->isDropping;
  if (dropping && !wasDropping_) audio->Play(dropSound);
  wasDropping_ = dropping;

  bool scraping = false;
  for (const eng::Ref<StunScrapeController>& ref : game->stunScrapeControllers)
    if (const StunScrapeController* column = ref.get(); column && column->scrapeRunning()) scraping = true;
  if (scraping == scraping_) return;
  scraping_ = scraping;
  if (scraping)
    audio->Play(scrapeSound);
  else
    audio->Stop(scrapeSound);
}

void DropSounds::OnDisable() {
  // OnDestroy comes through here too; the cleared flag makes a second call do nothing.
  if (!scraping_) return;
  scraping_ = false;
  if (AudioManager* audio = AudioManager::Ins().get()) audio->Stop(scrapeSound);
}
