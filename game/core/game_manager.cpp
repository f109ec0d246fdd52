/*
 * Runs a drop from the button to its outcome. ButtonDrop locks the board and starts the columns;
 * each one's end is counted in NoMoreScrapersAtStun, reached directly or through ReachedToChest,
 * and the last one decides the level. A failure pays a consolation and restores the board after a
 * wait, while a win opens the reached chests and completes the level. The coins held at the start
 * of a drop stay stored until it is decided, so that Start can undo a drop that was cut short.
 */
#include "game/core/game_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/analytics/analytics.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "game/board/grid.h"
#include "game/board/grid_controller.h"
#include "game/core/cam_follow.h"
#include "game/core/level_properties.h"
#include "game/core/level_system.h"
#include "game/encounters/chest.h"
#include "game/level/level_generator.h"
#include "game/rules/economy_rules.h"
#include "game/scrape/block.h"
#include "game/scrape/block_refs.h"
#include "game/scrape/stun_scrape_controller.h"
#include "game/ui/delay_extensions.h"
#include "game/ui/menu_manager.h"

void GameManager::Start() {
  TakeBackAbandonedDrop();
  auto& analytics = eng::Engine::Current().Get<eng::Analytics>();
  if (analytics.IsReady()) analytics.LevelStarted(LevelSystem::Ins()->levelNo);
}

bool GameManager::BoardLocked() {
  const GameManager* gm = Ins().get();
  return gm && gm->isDropping;
}

// Won is tested first because a win leaves isDropping on; only the delayed call in ReturnToGrid
// switches it off here.
const char* GameManager::phase() const {
  if (lastOutcome_ == Outcome::Won) return "won";
  if (!isDropping) return "building";
  return lastOutcome_ == Outcome::Failed ? "returning" : "dropping";
}

void GameManager::ButtonDrop() {
  isDropping = true;
  lastOutcome_ = Outcome::None;
  coinsAtDrop_ = LevelSystem::Ins()->Coin();
  lastPay_ = {};
  // Stored before any column starts, so that coins earned from then on can be told from those held
  // before.
  eng::Engine::Current().tamperStore().SetInt(kCoinsAtDropKey, coinsAtDrop_);
  if (GridController* board = GridController::Ins().get()) board->isActive = false;
  // The counters must be complete before the first StartDrop: a column that ends at once already
  // counts down from them.
  activeStunsCount = int(stunScrapeControllers.size());
  openedChestCount = 0;
  reachedChests.clear();
  // A copy: a column ending at once can decide the level inside this loop.
  const std::vector<eng::Ref<StunScrapeController>> columns = stunScrapeControllers;
  for (const eng::Ref<StunScrapeController>& ref : columns) {
    if (StunScrapeController* column = ref.get())
      column->StartDrop();
    else {
      // A missing column can never report, so its end is counted here; otherwise the count would
      // not reach 0 and the drop would stay undecided.
      eng::LogError("GameManager: a column of the list is missing; counted as ended");
      NoMoreScrapersAtStun();
    }
  }
  if (CamFollow* cam = CamFollow::Ins().get()) cam->Dropped();
}

// With five columns the first four reports only count down, and the fifth compares the opened
// chests with the goal: 2 opened for a goal of 3 fails, 3 wins.
void GameManager::NoMoreScrapersAtStun() {
  if (activeStunsCount <= 0) {
    eng::LogWarning("GameManager: a column reported after the drop was decided");
    return;
  }
  --activeStunsCount;
  if (activeStunsCount != 0) return;
  ++decisions_;
  auto& analytics = eng::Engine::Current().Get<eng::Analytics>();
  const int level = LevelSystem::Ins()->levelNo;
  if (openedChestCount < LevelProperties::Ins()->chestGoal) {
    if (analytics.IsReady()) analytics.LevelFailed(level);
    lastOutcome_ = Outcome::Failed;
    // The stored coins are cleared before the consolation is paid. With the record still there,
    // the next Start would take the consolation back as part of an unfinished drop.
    EndDrop();
    PayConsolation();
    StartRoutine(ReturnToGrid());
  } else {
    if (analytics.IsReady()) analytics.LevelCompleted(level);
    lastOutcome_ = Outcome::Won;
    EndDrop();
    // Measured before LevelWin, so nothing the win itself adds counts as scraped.
    lastPay_.scraped = std::max(LevelSystem::Ins()->Coin() - coinsAtDrop_, 0);
    eng::Engine::Current().tamperStore().SetInt(kFailedDropsKey, 0);
    LevelWin();
  }
}

// The mean of the chests' middle gains, times the chest goal (at least 1) and the level's coin
// factor. Chests of 10 to 20 and 30 to 50 have middles 15 and 40, mean 27.5; a goal of 2 and a
// factor of 1 give 55. Without chests it is 0.
double GameManager::ChestCoinsOfLevel() const {
  double sum = 0;
  int chests = 0;
  for (const eng::Ref<StunScrapeController>& ref : stunScrapeControllers)
    if (const StunScrapeController* column = ref.get())
      for (const eng::GameObject* child : column->gameObject().children())
        if (const Block* block = child->GetComponent<Block>(); block && block->type == BlockType::Sandik && block->blockRefs.get())
          if (const Chest* chest = block->blockRefs->chest.get()) {
            sum += 0.5 * (double(chest->GAINminimun) + double(chest->GAINmaximum));
            ++chests;
          }
  const LevelProperties* properties = LevelProperties::Ins().get();
  const double roll = chests > 0 ? sum / chests : 0.0;
  const int goal = properties ? std::max(properties->chestGoal, 1) : 1;
  return roll * goal * (properties ? properties->coinFactor : 1.0f);
}

void GameManager::PayConsolation() {
  LevelSystem& levels = *LevelSystem::Ins();
  eng::TamperStore& store = eng::Engine::Current().tamperStore();
  // Counts failures in a row, this one included, since a win sets the number back to 0. A negative
  // stored value is read as 0.
  const int failed = eng::SaturatingAdd(std::max(store.GetInt(kFailedDropsKey, 0), 0), 1);
  store.SetInt(kFailedDropsKey, failed);
  lastPay_.scraped = std::max(levels.Coin() - coinsAtDrop_, 0);
  LevelGenerator* generator = LevelGenerator::Ins().get();
  if (!generator) return;
  generator->EaseFor(failed);
  lastPay_.consolation = economy::Consolation(generator->levelScriptable.Consolation(), failed, ChestCoinsOfLevel());
  if (lastPay_.consolation <= 0) return;
  levels.SetCoinShown(economy::AddCoins(levels.Coin(), lastPay_.consolation));
}

// A record of 120 with 150 coins now means 30 were earned in the unfinished drop, and the count
// goes back to 120. A count at or below the record is left alone. A negative record, -1 as EndDrop
// writes it, means no drop was open.
void GameManager::TakeBackAbandonedDrop() {
  eng::TamperStore& store = eng::Engine::Current().tamperStore();
  const int before = store.GetInt(kCoinsAtDropKey, -1);
  if (before < 0) return;
  LevelSystem& levels = *LevelSystem::Ins();
  if (before < levels.Coin()) {
    eng::LogInfo("GameManager: the drop left unfinished paid " + std::to_string(levels.Coin() - before) +
                 " coins; they are taken back with the board");
    levels.SetCoinShown(before);
  }
  store.SetInt(kCoinsAtDropKey, -1);
}

void GameManager::EndDrop() { eng::Engine::Current().tamperStore().SetInt(kCoinsAtDropKey, -1); }

void GameManager::ReachedToChest(Chest& chest) {
  chest.FakeOpen();
  reachedChests.emplace_back(chest);
  // Raised before the report below, which may be the last one and then decides the level on this
  // very count.
  ++openedChestCount;
  NoMoreScrapersAtStun();
}

void GameManager::BlockGiftClear() {
  eng::Store& store = eng::Engine::Current().store();
  for (const eng::Ref<StunScrapeController>& ref : stunScrapeControllers)
    if (const StunScrapeController* column = ref.get())
      for (const eng::Ref<Block>& b : column->blocks)
        if (const Block* block = b.get()) {
          const std::string key = block->GetGiftPlayerPref();
          // Only gift keys that already exist are set to 1; a block without one gets no new entry.
          if (store.HasKey(key)) store.SetInt(key, 1);
        }
}

void GameManager::LevelWin() {
  BlockGiftClear();
  GridController* board = GridController::Ins().get();
  // One level is drawn for the whole win: every reached chest and CompleteLvl get the same, and
  // all chests have it before the first one opens.
  const int level = board ? board->GetGiftRandomScraperLevel(kGiftLevelBias) : 1;
  for (const eng::Ref<Chest>& c : reachedChests)
    if (Chest* chest = c.get()) chest->scraperLevel = level;
  for (const eng::Ref<Chest>& c : reachedChests)
    if (Chest* chest = c.get()) chest->Open();
  // The view closes on the reached chest nearest the middle of the screen as the chests open.
  if (CamFollow* cam = CamFollow::Ins().get()) {
    // Only the sideways distance counts, and of two chests equally far the first reached is taken.
    const float middleX = cam->gameObject().position().x;
    const Chest* nearest = nullptr;
    for (const eng::Ref<Chest>& c : reachedChests)
      if (const Chest* chest = c.get();
          chest && (!nearest || std::fabs(chest->gameObject().position().x - middleX) <
                                    std::fabs(nearest->gameObject().position().x - middleX)))
        nearest = chest;
    if (nearest) cam->CloseUpOn(nearest->gameObject().position());
  }
  LevelSystem::Ins()->CompleteLvl(TotalChestGain, TotalChestGift, TotalChestScraper, level);
}

eng::Routine GameManager::ReturnToGrid() {
  if (CamFollow* cam = CamFollow::Ins().get()) cam->FallingEnd(kCameraBackDuration, kCameraBackDelay);
  if (MenuManager* menus = MenuManager::Ins().get()) menus->ReOpenButtons(kMenuBackDelay);
  eng::Ref<GameManager> self(*this);
  // Unlocks the board after the same time the routine waits below. The callback holds a reference,
  // since the manager may be gone by then.
  DelayExtensions::DELAY(*this, kReturnSeconds, [self] {
    if (GameManager* gm = self.get()) gm->isDropping = false;
    if (GridController* board = GridController::Ins().get()) board->isActive = true;
  });
  co_await eng::WaitSeconds{kReturnSeconds};

  // The board as saved before the drop (plus gift boxes that arrived), the columns whole again.
  if (GridController* board = GridController::Ins().get()) {
    // Cells still holding a scraper are cleared before the saved ones are spawned, so the two sets
    // do not mix. The walk uses a copy of the list, which stays the same whatever clearing does to
    // the board.
    const std::vector<eng::Ref<Grid>> cells = board->grids;
    for (const eng::Ref<Grid>& ref : cells)
      if (Grid* cell = ref.get(); cell && cell->scraper.get()) board->ClearThisGrid(*cell, false, false);
    board->SpawnSavedScrapers();
  }
  for (const eng::Ref<StunScrapeController>& ref : stunScrapeControllers)
    if (StunScrapeController* column = ref.get())
      for (const eng::Ref<Block>& b : column->blocks)
        if (Block* block = b.get()) block->ReSpawn();
}

void GameManager::Update() {
  // A development key that respawns the active blocks found in the scene, without touching the
  // drop's state or the coins.
  if (!eng::Engine::Current().input().developmentKeyDown(eng::Key::R)) return;
  for (Block* block : scene().FindAll<Block>())
    if (block->isActiveAndEnabled()) block->ReSpawn();
}
