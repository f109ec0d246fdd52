/*
 * Prices a health gap in coins by walking the player's ladders one whole step at a time.
 * CheapestStep looks at the first step only; CostOfHealth repeats the same choice on a local Walk
 * until the gap is closed, so the caller's ladders stay as they were. CostOfRise stands apart: it
 * climbs upgrade prices alone, toward a factor instead of an amount.
 */
#include "game/core/health_cost.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

// A gap of a million level-1 scrapers is past any level's need; the walk stops there.
constexpr long long kMaxSteps = 1'000'000;

// The ladders as the walk moves along them.
struct Walk {
  int tier, counter;
  double room;
  std::size_t upgrade = 0;
};

double PurchasePrice(const HealthLadders& l, const Walk& w) { return double(std::max(l.buy->buttonPrices[w.tier], 0)); }
double UpgradePrice(const HealthLadders& l, const Walk& w) { return double(std::max(l.upgradePrices[w.upgrade], 0)); }

// A ladder takes part only while it sells and adds health, which also keeps the divisions below
// off zero. Equal prices per point go to the purchase: 50 coins for 10 health ties with 100 for
// 20.
HealthStep Cheapest(const HealthLadders& l, const Walk& w) {
  const bool canBuy = l.buy && l.healthPerPurchase > 0 && w.room > 0;
  const bool canUpgrade = w.upgrade < l.upgradePrices.size() && l.healthPerUpgrade > 0;
  if (!canBuy) return canUpgrade ? HealthStep::Upgrade : HealthStep::None;
  if (!canUpgrade) return HealthStep::Purchase;
  return PurchasePrice(l, w) / l.healthPerPurchase <= UpgradePrice(l, w) / l.healthPerUpgrade ? HealthStep::Purchase
                                                                                               : HealthStep::Upgrade;
}

Walk Start(const HealthLadders& l) { return {std::max(l.buyTier, 0), std::max(l.buyCounter, 0), l.purchaseRoom}; }

}  // namespace

// With a gainShare of 0.1, a rise of 1.25 takes three levels (1.1, 1.21, 1.331); a rise of 1 or
// less costs nothing.
double CostOfRise(const std::vector<int>& prices, double gainShare, double rise) {
  double cost = 0, reached = 1;
  for (std::size_t level = 0; reached < rise; ++level) {
    if (level >= prices.size() || !(gainShare > 0)) return std::numeric_limits<double>::infinity();
    cost += double(std::max(prices[level], 0));
    reached *= 1 + gainShare;
  }
  return cost;
}

HealthStep CheapestStep(const HealthLadders& ladders) { return Cheapest(ladders, Start(ladders)); }

double CostOfHealth(const HealthLadders& ladders, double health) {
  Walk w = Start(ladders);
  double cost = 0;
  for (long long step = 0; health > 0 && step < kMaxSteps; ++step) {
    switch (Cheapest(ladders, w)) {
      case HealthStep::None:
        return cost;
      case HealthStep::Purchase:
        cost += PurchasePrice(ladders, w);
        health -= ladders.healthPerPurchase;
        // Room may end below zero, as the last purchase counts whole; Cheapest then stops offering
        // purchases.
        w.room -= ladders.healthPerPurchase;
        // The button's own rule: the tier's purchase count reached moves it on.
        if (++w.counter >= ladders.buy->buyCounts[w.tier]) ++w.tier, w.counter = 0;
        break;
      case HealthStep::Upgrade:
        cost += UpgradePrice(ladders, w);
        health -= ladders.healthPerUpgrade;
        ++w.upgrade;
        break;
    }
  }
  return cost;
}
