/*
 * Watches the board for levels not yet saved as made and announces them one show at a time.
 * LateUpdate gathers such levels in pending_ and starts Play when none is running; Play waits for
 * Quiet, takes the whole list, saves it and runs the show on timers. playing_ keeps a second Play
 * from starting, so levels found during a show wait in pending_ for the next one.
 */
#include "game/ui/tier_unlock.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/board/grid_controller.h"
#include "game/core/game_manager.h"
#include "game/ui/game_texts.h"
#include "game/ui/menu_manager.h"

namespace {

std::string KeyOf(int tier) { return TierUnlock::kKey + std::to_string(tier); }

// The highest level on the board, 0 on an empty one.
int HighestOnBoard() {
  const GridController* board = GridController::Ins().get();
  int top = 0;
  if (board)
    for (const eng::Ref<Scraper>& s : board->scrapers)
      if (const Scraper* scraper = s.get()) top = std::max(top, scraper->level);
  return top;
}

}  // namespace

std::string TierUnlock::Words() { return GameText(TextId::TierUnlockWords); }

std::string TierUnlock::LevelText(int tier) { return GameText(TextId::TierUnlockLevel, {{"level", std::to_string(tier)}}); }

bool TierUnlock::Made(int tier) { return eng::Engine::Current().store().GetInt(KeyOf(tier), 0) == 1; }

void TierUnlock::Start() {
  // Tier 1 doubles as the mark that this count was done, which is why the loop below saves it even
  // for an empty board. A highest level of 4 saves 1 to 4.
  if (Made(1)) return;
  eng::Store& store = eng::Engine::Current().store();
  for (int tier = 1; tier <= std::max(1, HighestOnBoard()); ++tier) store.SetInt(KeyOf(tier), 1);
}

bool TierUnlock::Quiet() const {
  if (GameManager::BoardLocked()) return false;
  if (const GameManager* gm = GameManager::Ins().get(); gm && gm->lastOutcome() == GameManager::Outcome::Won) return false;
  if (const MenuManager* menus = MenuManager::Ins().get()) {
    if (menus->AMenuIsOpen()) return false;
    for (const eng::Ref<eng::GroupFader>& b : menus->OnboardCanvases)
      if (const eng::GroupFader* banner = b.get(); banner && banner->gameObject().activeSelf()) return false;
  }
  return true;
}

void TierUnlock::LateUpdate() {
  if (const GridController* board = GridController::Ins().get())
    for (const eng::Ref<Scraper>& s : board->scrapers)
      if (const Scraper* scraper = s.get(); scraper && scraper->level > 0 && !Made(scraper->level) &&
                                            std::find(pending_.begin(), pending_.end(), scraper->level) == pending_.end())
        pending_.push_back(scraper->level);
  // A menu opened while it shows ends it: nothing is drawn over a menu the player opened.
  if (showing_ > 0)
    if (const MenuManager* menus = MenuManager::Ins().get(); menus && menus->AMenuIsOpen())
      if (eng::GroupFader* fader = panel.get()) fader->gameObject().SetActive(false);
  if (!pending_.empty() && !playing_) {
    playing_ = true;
    StartRoutine(Play());
  }
}

eng::Routine TierUnlock::Play() {
  co_await eng::WaitSeconds{kWait};
  while (!Quiet()) co_await eng::NextFrame{};
  // The list is not empty here: LateUpdate starts Play only with something pending, and only Play
  // clears it. With 3 and 5 pending, 5 is shown and both are saved.
  const int tier = *std::max_element(pending_.begin(), pending_.end());
  for (int t : pending_) eng::Engine::Current().store().SetInt(KeyOf(t), 1);
  pending_.clear();
  eng::GroupFader* fader = panel.get();
  if (!fader) {
    playing_ = false;
    co_return;
  }
  showing_ = tier;
  if (auto* label = level.get()) label->SetText(LevelText(tier));
  if (auto* image = picture.get()) {
    const GameManager* gm = GameManager::Ins().get();
    const std::vector<std::string>* sprites = gm ? &gm->dataOfBuyButton.sprites : nullptr;
    // The sprites count from 0, so tier 5 takes entry 4; a tier past the end of the list shows no
    // picture.
    const bool has = sprites && tier >= 1 && std::size_t(tier) <= sprites->size();
    if (has) image->sprite = (*sprites)[std::size_t(tier - 1)];
    image->gameObject().SetActive(has);
  }
  fader->gameObject().SetActive(true);  // its sound plays as it shows
  fader->SetAlpha(0);
  eng::TweenFade(*fader, 1, kIn);
  if (auto* c = card.get()) {
    c->SetLocalScale(eng::Vec3(0.6f));
    eng::TweenScale(*c, 1.0f, kIn * 1.6f).SetEase(eng::Easing::OutBack);
  }
  if (auto* r = rays.get()) {
    r->SetLocalRotation(eng::Euler(0, 0, 0));
    // The turn lasts 0.25 + 1.5 + 0.35 = 2.1 s, the length of the whole show, so the rays still
    // move during the fade out.
    eng::TweenLocalRotation(*r, eng::Vec3{0, 0, -120}, kIn + kHold + kOut, eng::RotateMode::Beyond360)
        .SetEase(eng::Easing::Linear);
  }
  co_await eng::WaitSeconds{kIn + kHold};
  eng::TweenFade(*fader, 0, kOut);
  co_await eng::WaitSeconds{kOut};
  fader->gameObject().SetActive(false);
  // Reached after the full time even when LateUpdate hid the panel early, so the next show cannot
  // start before then.
  showing_ = 0;
  playing_ = false;
}
