#include "game/core/game_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/analytics/analytics.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "game/board/buy_button.h"
#include "game/board/grid_controller.h"
#include "game/core/cam_follow.h"
#include "game/core/level_properties.h"
#include "game/core/level_system.h"
#include "game/encounters/chest.h"
#include "game/scrape/block.h"
#include "game/scrape/block_refs.h"
#include "game/scrape/stun_scrape_controller.h"
#include "game/ui/delay_extensions.h"
#include "game/ui/menu_manager.h"

void GameManager::Start() {
  auto& analytics = eng::Engine::Current().Get<eng::Analytics>();
  if (analytics.IsReady()) analytics.LevelStarted(LevelSystem::Ins()->levelNo);
}

bool GameManager::BoardLocked() {
  const GameManager* gm = Ins().get();
  return gm && gm->isDropping;
}

const char* GameManager::phase() const {
  if (lastOutcome_ == Outcome::Won) return "won";
  if (!isDropping) return "building";
  return lastOutcome_ == Outcome::Failed ? "returning" : "dropping";
}

void GameManager::ButtonDrop() {
  isDropping = true;
  lastOutcome_ = Outcome::None;
  coinsAtDrop_ = LevelSystem::Ins()->Coin();
  if (GridController* board = GridController::Ins().get()) board->isActive = false;
  activeStunsCount = int(stunScrapeControllers.size());
  openedChestCount = 0;
  reachedChests.clear();
  // A copy: a column ending at once can decide the level inside this loop.
  const std::vector<eng::Ref<StunScrapeController>> columns = stunScrapeControllers;
  for (const eng::Ref<StunScrapeController>& ref : columns) {
    if (StunScrapeController* column = ref.get())
      column->StartDrop();
    else {
      eng::LogError("GameManager: a column of the list is missing; counted as ended");
      NoMoreScrapersAtStun();
    }
  }
  if (CamFollow* cam = CamFollow::Ins().get()) cam->Dropped();
}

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
    ++failedDrops_;
    PayFailedDropMinimum();
    StartRoutine(ReturnToGrid());
  } else {
    if (analytics.IsReady()) analytics.LevelCompleted(level);
    lastOutcome_ = Outcome::Won;
    LevelWin();
  }
}

double GameManager::Shortfall() const {
  // What each column still had in the way: the blocks not yet passed (the one that wore the last
  // scraper down included), chest blocks included. A boss keeps its wounds from drop to drop, so
  // its health is left out: the retry already progresses there.
  std::vector<double> left;
  for (const eng::Ref<StunScrapeController>& ref : stunScrapeControllers) {
    const StunScrapeController* column = ref.get();
    if (!column) continue;
    double sum = 0;
    bool reached = true;
    for (const eng::Ref<Block>& b : column->blocks)
      if (const Block* block = b.get(); block && block->isActive) {
        sum += std::max(block->damage, 0);
        // The chest a column reached in this drop is still marked active when the drop is decided.
        const BlockRefs* refs = block->blockRefs.get();
        const Chest* chest = refs ? refs->chest.get() : nullptr;
        const bool chestReached = chest && std::any_of(reachedChests.begin(), reachedChests.end(),
                                                       [chest](const eng::Ref<Chest>& c) { return c.get() == chest; });
        if (!chestReached) reached = false;
      }
    // Only harmless blocks left short of the chest: a line killer took the block that stopped the
    // last scraper. That block is what the column fell short by.
    if (!reached && !(sum > 0))
      for (const eng::Ref<Block>& b : column->blocks)
        if (const Block* block = b.get(); block && !block->isActive && block->damage > 0) sum = block->damage;
    if (!reached) left.push_back(sum);
  }
  // The cheapest columns the missing chests could have come from.
  std::sort(left.begin(), left.end());

  const LevelProperties* properties = LevelProperties::Ins().get();
  const int goal = properties ? properties->chestGoal : 1;
  const std::size_t missing = std::size_t(std::max(goal - openedChestCount, 0));
  double shortfall = 0;
  for (std::size_t i = 0; i < std::min(missing, left.size()); ++i) shortfall += left[i];
  return shortfall;
}

void GameManager::PayFailedDropMinimum() {
  const BuyButton* buy = BuyButton::Ins().get();
  if (!buy) return;
  LevelSystem& levels = *LevelSystem::Ins();
  double minimum = std::ceil(double(dataOfBuyButton.failedDropMinimum) * buy->priceNow);
  // The shortfall in coins: the health it takes, bought as level-1 scrapers at today's price.
  // A boss keeps its wounds from drop to drop, so a failed boss drop already progresses: it pays
  // the minimum only.
  const LevelProperties* properties = LevelProperties::Ins().get();
  const bool boss = properties && properties->type == LevelProperties::LevelType::Boss;
  const double share = boss ? 0.0 : dataOfBuyButton.FailedDropShareOf(failedDrops_);
  if (share > 0 && dataOfScrapers.scraperHealts.Count() > 0) {
    const double perHealth = double(buy->priceNow) / std::max(dataOfScrapers.scraperHealts[0], 1);
    minimum = std::max(minimum, std::ceil(share * Shortfall() * perHealth));
  }
  minimum = std::min(minimum, 2.0e9);
  const double paid = double(levels.Coin()) - coinsAtDrop_;
  if (paid >= minimum) return;
  levels.SetCoin(static_cast<int>(std::min(double(levels.Coin()) + (minimum - paid), 2.0e9)));
  if (MenuManager* menus = MenuManager::Ins().get())
    if (auto* label = menus->CoinTXT.get()) label->SetText(std::to_string(levels.Coin()));
}

void GameManager::ReachedToChest(Chest& chest) {
  chest.FakeOpen();
  reachedChests.emplace_back(chest);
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
          if (store.HasKey(key)) store.SetInt(key, 1);
        }
}

void GameManager::LevelWin() {
  BlockGiftClear();
  GridController* board = GridController::Ins().get();
  const int level = board ? board->GetGiftRandomScraperLevel(kGiftLevelBias) : 1;
  for (const eng::Ref<Chest>& c : reachedChests)
    if (Chest* chest = c.get()) chest->scraperLevel = level;
  for (const eng::Ref<Chest>& c : reachedChests)
    if (Chest* chest = c.get()) chest->Open();
  LevelSystem::Ins()->CompleteLvl(TotalChestGain, TotalChestGift, TotalChestScraper, level);
}

eng::Routine GameManager::ReturnToGrid() {
  if (CamFollow* cam = CamFollow::Ins().get()) cam->FallingEnd(kCameraBackDuration, kCameraBackDelay);
  if (MenuManager* menus = MenuManager::Ins().get()) menus->ReOpenButtons(kMenuBackDelay);
  eng::Ref<GameManager> self(*this);
  DelayExtensions::DELAY(*this, kReturnSeconds, [self] {
    if (GameManager* gm = self.get()) gm->isDropping = false;
    if (GridController* board = GridController::Ins().get()) board->isActive = true;
  });
  co_await eng::WaitSeconds{kReturnSeconds};

  // The board as saved before the drop (plus gift boxes that arrived), the columns whole again.
  if (GridController* board = GridController::Ins().get()) {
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
  if (!eng::Engine::Current().input().keyDown(eng::Key::R)) return;
  for (Block* block : scene().FindAll<Block>())
    if (block->isActiveAndEnabled()) block->ReSpawn();
}
