#pragma once
// The drop and its outcome: counts the columns down and decides the level once.
#include <vector>

#include "engine/scene/mono_singleton.h"
#include "game/scrape/data_of_blocks.h"
#include "game/tuning/data_of_auto_merge.h"
#include "game/tuning/data_of_buy_button.h"
#include "game/tuning/data_of_scrapers.h"

class GameManager : public eng::MonoSingleton<GameManager> {
 public:
  DataOfScrapers dataOfScrapers;
  DataOfBlocks dataOfBlocks;  // the block kind table
  DataOfBuyButton dataOfBuyButton;
  DataOfAutoMerge dataOfAutoMerge;
  bool isGamePlaying = true;   // the scene's initial value: a level is running
  bool isDropping = false;
  int activeStunsCount = 0;
  int openedChestCount = 0;
  int TotalChestGain = 0;
  int TotalChestScraper = 0;
  int TotalChestGift = 0;

  // A column reports that it has no scrapers left for this drop. The report that brings the
  // count to zero decides the level.
  void NoMoreScrapersAtStun();

  void Start() override;

  // What the last decided drop came to: none yet, won or failed.
  enum class Outcome { None, Won, Failed };
  Outcome lastOutcome() const { return lastOutcome_; }

 private:
  Outcome lastOutcome_ = Outcome::None;
};
