#pragma once
// The drop and its outcome: starts every column, counts their end reports down and decides the
// level once, by the report that brings the count to zero: won (enough chests reached: the
// chests open, the level completes) or failed (ReturnToGrid: the camera and the menu come back,
// the board is rebuilt from its saved state and every block respawns).
#include <vector>

#include "engine/scene/mono_singleton.h"
#include "engine/scene/object.h"
#include "engine/time/routine.h"
#include "game/core/health_cost.h"
#include "game/scrape/data_of_blocks.h"
#include "game/tuning/data_of_auto_merge.h"
#include "game/tuning/data_of_buy_button.h"
#include "game/tuning/data_of_scrapers.h"

class Chest;
class StunScrapeController;

class GameManager : public eng::MonoSingleton<GameManager> {
 public:
  std::vector<eng::Ref<StunScrapeController>> stunScrapeControllers;  // the level's columns, in order
  DataOfScrapers dataOfScrapers;
  DataOfBlocks dataOfBlocks;  // the block kind table
  DataOfBuyButton dataOfBuyButton;
  DataOfAutoMerge dataOfAutoMerge;
  bool isGamePlaying = true;   // the scene's initial value: a level is running
  bool isDropping = false;
  int activeStunsCount = 0;
  int openedChestCount = 0;
  std::vector<eng::Ref<Chest>> reachedChests;  // in the order reached, this drop
  int TotalChestGain = 0;
  int TotalChestScraper = 0;
  int TotalChestGift = 0;

  // Starts a drop: the board off, every column started, the camera following. Called by the
  // menus' Drop control, which checks isDropping first.
  void ButtonDrop();
  // A column reports that it has no scrapers left for this drop. The report that brings the
  // count to zero decides the level.
  void NoMoreScrapersAtStun();
  // A column's scrapers reached its chest; this also ends that column.
  void ReachedToChest(Chest& chest);
  void LevelWin();
  eng::Routine ReturnToGrid();

  void Start() override;
  void Update() override;  // development key: R respawns every block (read here once, not per block)

  // What the last decided drop came to: none yet (or a drop under way), won or failed.
  enum class Outcome { None, Won, Failed };
  Outcome lastOutcome() const { return lastOutcome_; }
  // "building", "dropping", "won" or "returning" (failed, the board not yet back).
  const char* phase() const;
  int decisions() const { return decisions_; }  // levels decided in this scene load
  // What the last decided drop paid: its scraped blocks, and on a failed drop the consolation on
  // top; a won drop's chests are TotalChestGain.
  struct DropPay {
    int scraped = 0;
    int consolation = 0;
  };
  const DropPay& lastPay() const { return lastPay_; }
  // What the last failed drop's payout was priced on, the way through it: health upgrade levels
  // (every scraper, or every hit on the boss, needed more), purchases, or None (none priced yet).
  HealthStep lastRemedy() const { return lastRemedy_; }
  // True while no purchase or merge may change the board: from Drop until the board is back (or
  // for good once the level is won). Answers false in a scene without a GameManager.
  static bool BoardLocked();

  // The ladders the player buys health on now for `columns` of the level's columns, the
  // strongest board columns above them: what purchases can still add there (while one can be
  // placed) and what a level of the health upgrade adds to their scrapers.
  HealthLadders HealthLaddersFor(int columns) const;
  // The same for the level's columns at these places (board column k drops into column k).
  HealthLadders HealthLaddersOver(const std::vector<int>& columns) const;

  static constexpr float kReturnSeconds = 1.0f;
  static constexpr float kMenuBackDelay = 1.6f;
  static constexpr float kCameraBackDuration = 1.0f;
  static constexpr float kCameraBackDelay = 0.7f;
  static constexpr float kGiftLevelBias = 0.2f;

 private:
  // A failed drop pays at least the minimum in scrapers and the share of what its shortfall costs
  // in health the player can buy now (DataOfBuyButton; the share grows with the level's failed
  // drops; the payout factor on top), counting what its blocks paid.
  void PayFailedDropMinimum();

  // The health the failed drop fell short by, in the cheapest unfinished columns for the chests
  // still missing: the least rise of their scrapers' health that gets them through, or what was
  // left in the way when that is less or there were no scrapers to raise.
  struct Shortfall {
    double health = 0;         // in the cheapest columns still short
    std::vector<int> columns;  // their places
    double rise = 1;           // the least rise of every scraper's health that gets them all through (infinity: none does)
  };
  Shortfall ShortfallNow() const;
  // The base health (no upgrades) of the scrapers of each board column, in the level's column order.
  std::vector<double> BoardColumnHealth() const;
  // The base health of the scrapers that drop into `column`, in the order they scrape.
  std::vector<double> PileBaseOf(const StunScrapeController& column) const;
  int coinsAtDrop_ = 0;
  DropPay lastPay_;
  float bossHealthAtDrop_ = 0;
  int failedDrops_ = 0;  // failed drops of this level since the scene loaded
  HealthStep lastRemedy_ = HealthStep::None;
  void BlockGiftClear();
  Outcome lastOutcome_ = Outcome::None;
  int decisions_ = 0;
};
