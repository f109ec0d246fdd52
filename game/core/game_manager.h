#pragma once
// The drop and its outcome: starts every column, counts their end reports down and decides the
// level once, by the report that brings the count to zero: won (enough chests reached: the
// chests open, the level completes) or failed (ReturnToGrid: the camera and the menu come back,
// the board is rebuilt from its saved state and every block respawns).
#include <vector>

#include "engine/scene/mono_singleton.h"
#include "engine/scene/object.h"
#include "engine/time/routine.h"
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
  // True while no purchase or merge may change the board: from Drop until the board is back (or
  // for good once the level is won). Answers false in a scene without a GameManager.
  static bool BoardLocked();

  // What the last decided drop paid: its scraped blocks, and on a failed drop the consolation
  // (game/rules/economy_rules.h); a won drop's chests are TotalChestGain.
  struct DropPay {
    int scraped = 0;
    int consolation = 0;
  };
  const DropPay& lastPay() const { return lastPay_; }
  // What the level's chests pay on average at its coin factor, without the payout upgrade: the
  // measure of a consolation.
  double ChestCoinsOfLevel() const;

  // Saved keys: the coins when an undecided drop began (-1: none), and the level's failed drops.
  static constexpr const char* kCoinsAtDropKey = "CoinsAtDrop";
  static constexpr const char* kFailedDropsKey = "FailedDrops";

  static constexpr float kReturnSeconds = 1.0f;
  static constexpr float kMenuBackDelay = 1.6f;
  static constexpr float kCameraBackDuration = 1.0f;
  static constexpr float kCameraBackDelay = 0.7f;
  static constexpr float kGiftLevelBias = 0.2f;

 private:
  // A failed drop keeps what its blocks paid and adds the level's consolation for it.
  void PayConsolation();
  // A drop abandoned by quitting paid its blocks on the way: the coins go back to what they were
  // when it began, as the board does.
  void TakeBackAbandonedDrop();
  void EndDrop();  // the drop is decided: nothing to take back
  int coinsAtDrop_ = 0;
  DropPay lastPay_;
  void BlockGiftClear();
  Outcome lastOutcome_ = Outcome::None;
  int decisions_ = 0;
};
