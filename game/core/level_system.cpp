#include "game/core/level_system.h"

#include <cmath>
#include <limits>

#include "engine/base/saturating.h"
#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/render/sky.h"
#include "engine/store/saved_value.h"
#include "game/board/auto_merge.h"
#include "game/board/buy_button.h"
#include "game/core/game_manager.h"
#include "game/ui/menu_manager.h"
#include "game/ui/game_texts.h"

// Level 7 gives (7 - 1) / 5 = 1. Level 25 gives -1 / 5, which truncates to 0, so a positive level
// never yields a negative index.
int LevelSystem::SkyIndexFor(int levelNo) { return ((levelNo % 25) - 1) / 5; }

void LevelSystem::Awake() {
  eng::Engine& e = eng::Engine::Current();
  e.clock().SetTargetFrameRate(60);
  e.input().multiTouch = false;
  e.input().screen.neverSleep = true;
  LevelPrefabs = levelIncomeOBJ.LevelPrefabs;
  GetStartPrefs();

  skyIndex_ = SkyIndexFor(levelNo);
  e.Get<eng::Sky>().SetSkybox(eng::At(Skyboxes, skyIndex_));
}

void LevelSystem::GetStartPrefs() {
  eng::TamperStore& store = eng::Engine::Current().tamperStore();
  // Winning saturates the level number and every payout the coins, so the top of the stored
  // type is what play can reach; nothing below the first level or below no coins.
  levelNo = eng::ReadSavedInt(store.Plain(), kLevelNoKey, 1, 1, std::numeric_limits<int>::max());
  if (auto& menus = MenuManager::Ins())
    menus->LevelNoTXT->SetText(GameText(TextId::LevelNumber, {{"level", std::to_string(levelNo)}}));
  coin = eng::ReadSavedInt(store.Plain(), kCoinKey, 50, 0, std::numeric_limits<int>::max());
  ShowCoin();
}

void LevelSystem::SetCoin(int value) {
  coin = value;
  eng::Engine::Current().tamperStore().SetInt(kCoinKey, coin);
  if (auto* buy = BuyButton::Ins().get()) buy->GrayControl();
  if (auto* merge = AutoMerge::Ins().get()) merge->GrayControl();
  onCoinChanged.Invoke(this, "onCoinChanged", coin);
}

void LevelSystem::SetCoinShown(int value) {
  SetCoin(value);
  ShowCoin();
}

void LevelSystem::ShowCoin() const {
  if (auto* menus = MenuManager::Ins().get())
    if (auto* label = menus->CoinTXT.get()) label->SetText(std::to_string(coin));
}

void LevelSystem::CompleteLvl(int gain, int giftCount, int scraperCount, int scraperLevel) {
  GameManager::Ins()->isGamePlaying = false;
  // A win whose chests paid nothing is still paid, kept on purpose: 15 to 20 coins a level
  // number plus 123, so no win goes unrewarded.
  if (gain == 0) {
    const float amount = eng::Engine::Current().random().Range(15.0f, 20.0f) * float(levelNo) + 123.0f;
    gain = eng::TruncateToInt(amount);
  }
  levelNo = eng::SaturatingAdd(levelNo, 1);
  eng::Engine& engine = eng::Engine::Current();
  engine.tamperStore().SetInt(kLevelNoKey, levelNo);
  // A won level is what a player least wants to lose: the store syncs this frame's commit to
  // disk right after the frame, so a power cut can take it back only in that moment.
  engine.store().MakeCommitDurable();
  if (auto* menus = MenuManager::Ins().get()) menus->GiveChestRewards(gain, giftCount, scraperCount, scraperLevel);
  Invoke(&LevelSystem::WinScOpen, 1.0f);
}

void LevelSystem::WinScOpen() {
  // Runs a second after the level ended, so the menu is looked up afresh and a missing one ends
  // the call quietly.
  MenuManager* menus = MenuManager::Ins().get();
  if (!menus) return;
  menus->InGameMenuGO->SetActive(false);
  menus->EndGameMenuGO->SetActive(true);
  menus->EndGameMenuSeq();
}

void LevelSystem::FailLevel() {
  GameManager::Ins()->isGamePlaying = false;
  Invoke(&LevelSystem::LoseScOpen, 1.0f);
}

void LevelSystem::LoseScOpen() {
  MenuManager* menus = MenuManager::Ins().get();
  if (!menus) return;
  menus->InGameMenuGO->SetActive(false);
  menus->FailMenuGO->SetActive(true);
  menus->FailMenuSeq();
}
