#pragma once
// What more health costs the player from where the board stands: a failed drop is paid by it, so
// that a retry buys about the share of the gap it is meant to, whatever stage the board is at.
//
// Health comes two ways and the player takes the cheaper per point at every step: a purchase (a
// level-1 scraper, while the board can still grow by buying and merging) and a level of the
// health upgrade (a share more on every scraper the board holds). Each step is a whole purchase
// or level, so a gap smaller than one upgrade level costs that whole level.
#include <vector>

#include "game/tuning/data_of_buy_button.h"

struct HealthLadders {
  // The buy button's ladder from its current tier and purchases in it.
  const DataOfBuyButton* buy = nullptr;
  int buyTier = 0;
  int buyCounter = 0;
  double healthPerPurchase = 0;  // what one purchase places, the health factor included
  double purchaseRoom = 0;       // health purchases can still add before every cell holds the top model
  // The health upgrade's prices from the next level on, and the health one more level adds.
  std::vector<int> upgradePrices;
  double healthPerUpgrade = 0;
};

// The step that adds health at the lowest price per point now: a purchase, a level of the health
// upgrade, or none when neither ladder sells any more.
enum class HealthStep { None, Purchase, Upgrade };
HealthStep CheapestStep(const HealthLadders& ladders);

// The coins the health upgrade levels cost that raise every scraper's health by the factor
// `rise` (each level by `gainShare` of what it is), bought along `prices` (the next level's price
// first). Infinity when the ladder ends first.
double CostOfRise(const std::vector<int>& prices, double gainShare, double rise);

// The coins the cheapest whole steps that add `health` cost. Health neither ladder can still sell
// costs nothing: there is nothing left to spend on.
double CostOfHealth(const HealthLadders& ladders, double health);
