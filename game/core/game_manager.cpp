#include "game/core/game_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/analytics/analytics.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "game/board/buy_button.h"
#include "game/board/grid_controller.h"
#include "game/board/grid.h"
#include "game/board/scraper.h"
#include "game/core/cam_follow.h"
#include "game/core/effect_grantor.h"
#include "game/core/level_properties.h"
#include "game/core/level_system.h"
#include "game/encounters/boss.h"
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
  const Boss* boss = Boss::Ins().get();
  bossHealthAtDrop_ = boss ? boss->health : 0;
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
  const int before = LevelSystem::Ins()->Coin();
  lastPay_ = {.scraped = std::max(before - coinsAtDrop_, 0), .consolation = 0};
  if (openedChestCount < LevelProperties::Ins()->chestGoal) {
    if (analytics.IsReady()) analytics.LevelFailed(level);
    lastOutcome_ = Outcome::Failed;
    ++failedDrops_;
    PayFailedDropMinimum();
    lastPay_.consolation = std::max(LevelSystem::Ins()->Coin() - before, 0);
    StartRoutine(ReturnToGrid());
  } else {
    if (analytics.IsReady()) analytics.LevelCompleted(level);
    lastOutcome_ = Outcome::Won;
    LevelWin();
  }
}

GameManager::Shortfall GameManager::ShortfallNow() const {
  // What each column still had in the way: the blocks not yet passed (the one that wore the last
  // scraper down included), chest blocks included, or less (below). A boss keeps its wounds from
  // drop to drop, so its health is left out: the retry already progresses there.
  struct Left {
    double health;
    int column;
    double rise;
    bool operator<(const Left& o) const { return health < o.health; }
  };
  std::vector<Left> left;  // what a column fell short by
  const double factor = GrantedFactor(UpgradeEffect::ScraperHealth);
  for (std::size_t index = 0; index < stunScrapeControllers.size(); ++index) {
    const StunScrapeController* column = stunScrapeControllers[index].get();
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
    if (reached) continue;
    // Most misses are a last block too big for what the last scraper had left, not the sum of
    // what remained: the column fell short by the health a rise of every scraper's would have
    // taken to get through (what a health upgrade buys), at most what was left.
    std::vector<double> pile = PileBaseOf(*column);
    double pileHealth = 0;
    for (double& h : pile) pileHealth += (h *= factor);
    std::vector<int> damages;  // the way to the chest, as the column will respawn it
    for (const eng::Ref<Block>& b : column->blocks)
      if (const Block* block = b.get()) {
        damages.push_back(std::max(block->damage, 0));
        if (block->type == BlockType::Sandik) break;
      }
    const double rise = StunScrapeController::HealthFactorToPass(pile, damages);
    if (std::isfinite(rise) && rise > 1) sum = std::min(sum, (rise - 1) * pileHealth);
    left.push_back({sum, int(index), rise});
  }
  // The cheapest columns the missing chests could have come from.
  std::stable_sort(left.begin(), left.end());

  const LevelProperties* properties = LevelProperties::Ins().get();
  const int goal = properties ? properties->chestGoal : 1;
  const std::size_t missing = std::size_t(std::max(goal - openedChestCount, 0));
  Shortfall shortfall;
  for (std::size_t i = 0; i < std::min(missing, left.size()); ++i) {
    shortfall.health += left[i].health;
    shortfall.columns.push_back(left[i].column);
    shortfall.rise = std::max(shortfall.rise, left[i].rise);
  }
  return shortfall;
}

std::vector<double> GameManager::PileBaseOf(const StunScrapeController& column) const {
  // The board column at the column's place among its siblings drops into it.
  std::vector<double> pile;
  const InfList<int>& healths = dataOfScrapers.scraperHealts;
  const GridController* board = GridController::Ins().get();
  if (!board || healths.Count() == 0) return pile;
  for (const Scraper* scraper : board->ColumnScrapers(column.gameObject().siblingIndex()))
    pile.push_back(std::max(healths[std::max(scraper->level, 1) - 1], 0));
  return pile;
}

std::vector<double> GameManager::BoardColumnHealth() const {
  std::vector<double> base;
  for (const eng::Ref<StunScrapeController>& ref : stunScrapeControllers) {
    double sum = 0;
    if (const StunScrapeController* column = ref.get())
      for (double h : PileBaseOf(*column)) sum += h;
    base.push_back(sum);
  }
  return base;
}

HealthLadders GameManager::HealthLaddersFor(int columns) const {
  // The strongest board columns: where a player who arranges puts what the level asks.
  const std::vector<double> base = BoardColumnHealth();
  std::vector<int> order(base.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = int(k);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return base[std::size_t(a)] > base[std::size_t(b)]; });
  order.resize(std::size_t(std::clamp<int>(columns, 0, int(order.size()))));
  return HealthLaddersOver(order);
}

HealthLadders GameManager::HealthLaddersOver(const std::vector<int>& columns) const {
  HealthLadders ladders;
  const InfList<int>& healths = dataOfScrapers.scraperHealts;
  const BuyButton* buy = BuyButton::Ins().get();
  const GridController* board = GridController::Ins().get();
  if (healths.Count() == 0 || !buy || !board) return ladders;
  const double factor = GrantedFactor(UpgradeEffect::ScraperHealth);
  // The board as it dropped: its scrapers keep their levels and cells while they fall.
  const int topLevel = board->MaxScraperLevel();
  const int cells = int(board->grids.size());
  const std::vector<double> base = BoardColumnHealth();
  double usedBase = 0;
  for (int k : columns)
    if (k >= 0 && std::size_t(k) < base.size()) usedBase += base[std::size_t(k)];
  const int rows = base.empty() ? 0 : cells / int(base.size());
  // Purchases add health only while one can be placed (a free cell, or a pair that merges into
  // one), and only until those columns hold nothing but the top model.
  const bool placeable = board->GetEmptyGrid() || board->GetOutoMergeList();
  ladders.buy = &dataOfBuyButton;
  ladders.buyTier = buy->scraperLevel;
  ladders.buyCounter = buy->buyCounter;
  ladders.healthPerPurchase = std::max(healths[0], 0) * factor;
  if (placeable) {
    const double full = double(rows) * double(columns.size()) * std::max(healths[topLevel - 1], 0);
    ladders.purchaseRoom = std::max(full - usedBase, 0.0) * factor;
  }
  // A level of the health upgrade strengthens every scraper in those columns.
  EffectLadder upgrade = OfferedLadder(UpgradeEffect::ScraperHealth);
  if (!upgrade.prices.empty()) {
    ladders.upgradePrices = std::move(upgrade.prices);
    ladders.healthPerUpgrade = double(upgrade.gainShare) * usedBase * factor;
  }
  return ladders;
}

void GameManager::PayFailedDropMinimum() {
  const BuyButton* buy = BuyButton::Ins().get();
  if (!buy) return;
  LevelSystem& levels = *LevelSystem::Ins();
  const double minimum = std::min(std::ceil(double(dataOfBuyButton.failedDropMinimum) * buy->priceNow), 2.0e9);
  double purse = 0, whole = 0;  // the share of what the way through costs, and all of it
  const LevelProperties* properties = LevelProperties::Ins().get();
  const Boss* boss = Boss::Ins().get();
  const bool bossLevel = properties && properties->type == LevelProperties::LevelType::Boss;
  const double share = dataOfBuyButton.FailedDropShareOf(failedDrops_);
  const EffectLadder upgrade = OfferedLadder(UpgradeEffect::ScraperHealth);
  if (share > 0 && bossLevel && boss && boss->health < bossHealthAtDrop_) {
    // A boss keeps its wounds from drop to drop: the next drop has only what is left to take, and
    // falls short by the rise of every hit (the health upgrade raises them) that takes it.
    const double dealt = double(bossHealthAtDrop_) - double(boss->health);
    const double rise = std::max(double(boss->health) / dealt, 1.0);
    const double cost = rise > 1 ? CostOfRise(upgrade.prices, upgrade.gainShare, rise) : 0.0;
    lastRemedy_ = HealthStep::Upgrade;
    if (std::isfinite(cost)) {
      whole = std::ceil(cost * GrantedFactor(UpgradeEffect::Payout));
      purse = std::ceil(share * whole);
    }
  } else if (share > 0) {
    // Priced on the columns that fell short as the player's board stands over them: the health
    // upgrade levels that give their scrapers the rise that gets them through, or, with none for
    // sale (or no scrapers there to raise), the health in the cheapest steps. A boss never
    // reached counts as any other level.
    const Shortfall shortfall = ShortfallNow();
    const HealthLadders ladders = HealthLaddersOver(shortfall.columns);
    const double rise = std::isfinite(shortfall.rise) ? CostOfRise(upgrade.prices, upgrade.gainShare, shortfall.rise)
                                                      : std::numeric_limits<double>::infinity();
    const double health = CostOfHealth(ladders, shortfall.health);
    const double cost = std::min(rise, health);
    lastRemedy_ = rise <= health ? HealthStep::Upgrade : CheapestStep(ladders);
    whole = std::ceil(cost * GrantedFactor(UpgradeEffect::Payout));
    purse = std::ceil(share * whole);
  }
  // The drop pays at least the minimum and the share of what the way through costs, counting what
  // its blocks paid; but never past the coins that whole way costs (those kept from before count),
  // so failing again and again without spending pays the minimum only.
  const double before = double(coinsAtDrop_), paid = double(levels.Coin()) - before;
  const double owed = std::max(minimum, std::min(purse, std::max(whole - before, 0.0)));
  if (!(owed > paid)) return;
  levels.SetCoin(static_cast<int>(std::min(before + owed, 2.0e9)));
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
  if (!eng::Engine::Current().input().developmentKeyDown(eng::Key::R)) return;
  for (Block* block : scene().FindAll<Block>())
    if (block->isActiveAndEnabled()) block->ReSpawn();
}
