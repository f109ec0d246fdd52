/*
 * Checks the arithmetic that prices scraper health in coins and tells how much more health a pile
 * needs. The ladder tests fill a HealthLadders with the buy button's tiers and a list of upgrade
 * prices, then ask for the total cost or for the next cheapest step. The pile test passes plain
 * vectors of healths and block damages to a static function, so none of this needs an engine or a
 * scene.
 */
#include "game/core/health_cost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/scrape/stun_scrape_controller.h"

namespace {

// Tier k sells at 10, 20, 30, ... with two purchases a tier.
DataOfBuyButton Buttons() {
  // Two entries are enough because the lists continue by their last difference: prices go on to 30
  // and 40, and the counts, with a difference of zero, stay at 2.
  DataOfBuyButton d;
  d.buttonPrices = InfList<int>(InfList<int>::Mode::FarkaGore, {10, 20});
  d.buyCounts = InfList<int>(InfList<int>::Mode::FarkaGore, {2, 2});
  return d;
}

}  // namespace

TEST(HealthCost, WalksTheCheaperLadderInWholeSteps) {
  const DataOfBuyButton buttons = Buttons();
  struct Case {
    const char* what;
    int tier, counter;
    double room;
    std::vector<int> upgrades;
    double perUpgrade;
    double health;
    double cost;
  };
  // Room is measured in health, so 20 allows two purchases of 10. With one purchase already
  // counted in tier 0, 40 health takes one at 10, two at 20 and one at 30. Against an upgrade at
  // 15 for 10 health, purchases win at 10 but lose at 20. In the last case only 20 of the 100
  // health can be had, and the cost is that of those two steps.
  const Case cases[] = {
      {"nothing wanted", 0, 0, 1e9, {}, 0, 0, 0},
      {"a part of one purchase is the whole purchase", 0, 0, 1e9, {}, 0, 3, 10},
      {"purchases move up the tiers as the button does", 0, 1, 1e9, {}, 0, 40, 10 + 20 + 20 + 30},
      {"no room: the upgrade however dear", 0, 0, 0, {500, 900}, 5, 6, 1400},
      {"the upgrade is cheaper per point: taken first", 0, 0, 1e9, {15}, 100, 100, 15},
      {"purchases until their tier price passes the upgrade's", 0, 0, 1e9, {15}, 10, 30, 10 + 10 + 15},
      {"room runs out: upgrades after it", 0, 0, 20, {100}, 50, 60, 10 + 10 + 100},
      {"neither sells any more: what was counted", 0, 0, 10, {40}, 10, 100, 10 + 40},
  };
  for (const Case& c : cases) {
    HealthLadders l;
    l.buy = &buttons;
    l.buyTier = c.tier;
    l.buyCounter = c.counter;
    l.healthPerPurchase = 10;
    l.purchaseRoom = c.room;
    l.upgradePrices = c.upgrades;
    l.healthPerUpgrade = c.perUpgrade;
    EXPECT_DOUBLE_EQ(CostOfHealth(l, c.health), c.cost) << c.what;
  }
}

TEST(HealthCost, TheCheapestStepIsTheCheaperPerPoint) {
  const DataOfBuyButton buttons = Buttons();
  HealthLadders l;
  EXPECT_EQ(CheapestStep(l), HealthStep::None);
  l.buy = &buttons;
  l.healthPerPurchase = 10;
  EXPECT_EQ(CheapestStep(l), HealthStep::None) << "no room on the board";
  l.purchaseRoom = 100;
  EXPECT_EQ(CheapestStep(l), HealthStep::Purchase);
  l.upgradePrices = {30};
  l.healthPerUpgrade = 20;  // 1.5 a point against 1
  EXPECT_EQ(CheapestStep(l), HealthStep::Purchase);
  l.healthPerUpgrade = 40;  // 0.75 a point
  EXPECT_EQ(CheapestStep(l), HealthStep::Upgrade);
}

TEST(HealthCost, ThePileNeedsTheRiseThatGetsItThroughItsLastBlock) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<double> pile;
    std::vector<int> damages;
    double factor;
  };
  // A pile that already passes gives exactly 1, not the smaller factor it could live with: 10
  // against a damage of 8 would still pass at 0.9. With no scrapers there is no health to raise,
  // so the answer is infinity.
  const Case cases[] = {
      {"gets through", {10}, {4, 4, 0}, 1},
      {"worn down on the third block: it needs more than 12", {10}, {4, 4, 4, 0}, 1.2},
      // 10 and 10: the first is lost on the 9 with 6 left, so the second needs more than 9 + 3.
      {"what a lost scraper had left is lost with it", {10, 10}, {4, 9, 3, 0}, 1.2},
      {"no scrapers", {}, {1}, inf},
  };
  for (const Case& c : cases) {
    const double f = StunScrapeController::HealthFactorToPass(c.pile, c.damages);
    // Infinity needs its own check, because the difference of two infinities is not a number and
    // would fail EXPECT_NEAR.
    if (std::isinf(c.factor)) {
      EXPECT_TRUE(std::isinf(f)) << c.what;
      continue;
    }
    EXPECT_NEAR(f, c.factor, 1e-3 * c.factor) << c.what;
    // The least: a little less does not get through.
    if (c.factor > 1) {
      // Scales the pile to 99% of the health the factor asks for. For the single scraper that is
      // 10 * 1.2 * 0.99 = 11.88, still under the 12 of damage, so the function must ask for a
      // further rise.
      const double less = StunScrapeController::HealthFactorToPass(
          [&] {
            std::vector<double> p = c.pile;
            for (double& h : p) h *= c.factor * 0.99;
            return p;
          }(),
          c.damages);
      EXPECT_GT(less, 1.0) << c.what;
    }
  }
}
