/*
 * Pins the arithmetic of the economy with plain numbers, without an engine or state carried
 * between tests. Strength, coins, consolations, difficulty easing, level conversion, purchases and
 * price ladders are each called directly and compared with worked results. Beside the ordinary
 * values, the cases fix what happens at the edges: negative or NaN input, factors below 1, and
 * products that must stop at kStrengthCap or kCoinCap.
 */
#include "game/rules/economy_rules.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace economy {
namespace {

TEST(EconomyRules, BlocksDealTheirKindsDamageTimesTheLevelsDifficulty) {
  struct Case {
    int hasar;
    double difficulty;
    long long dealt;
  } cases[] = {
      {1, 1, 1},         {40, 2.5, 100},    {3, 0.4, 1},  // 1.2 rounds to 1
      {0, 1e6, 0},       {-5, 2, 0},        {6, 0, 0},    {6, std::nan(""), 0},
      {40, 1e12, 40'000'000'000'000},  // past 32 bits: late levels' blocks outgrow them
      {40, 1e300, kStrengthCap},       // saturates, never wraps
  };
  for (const Case& c : cases) EXPECT_EQ(BlockDamage(c.hasar, c.difficulty), c.dealt) << c.hasar << " x " << c.difficulty;
  // A scraper's health follows the same arithmetic, so a block and the scraper that meets it
  // compare whole numbers at every level.
  EXPECT_EQ(ScraperHealth(5000, 1.5), 7500);
  EXPECT_EQ(ScraperHealth(5000, 1e9), 5'000'000'000'000);
  EXPECT_EQ(ScraperHealth(5000, 1e300), kStrengthCap);
  EXPECT_EQ(ScraperHealth(-3, 2), 0);
  // A kind that deals more deals more at every level: the designer's order holds.
  for (double d : {0.3, 1.0, 7.7, 1234.5}) EXPECT_LT(BlockDamage(3, d), BlockDamage(40, d)) << d;
}

TEST(EconomyRules, BlocksPayTheirKindsCoinsTimesTheLevelsFactorNeverLessThanAuthored) {
  struct Case {
    int para;
    double coins, payout;
    int paid;
  } cases[] = {
      {5, 1, 1, 5},     {5, 3.3, 1, 16},  {5, 2, 1.5, 15},
      {5, 0.1, 1, 5},   // the floor: a factor below 1 never pays less than authored
      {0, 100, 1, 0},   {-3, 2, 2, 0},    {100, 1e9, 1e3, kCoinCap},
  };
  // The payout is para x coins x payout: 5 x 2 x 1.5 = 15, while 5 x 3.3 = 16.5 pays 16. The floor
  // is the authored amount itself, so 0.5 becomes 5, but a negative para pays 0.
  for (const Case& c : cases) EXPECT_EQ(BlockCoins(c.para, c.coins, c.payout), c.paid) << c.para << " x " << c.coins;
  EXPECT_EQ(ChestCoins(80, 2.5, 1.1), 220);
  EXPECT_EQ(ChestCoins(80, 0.03, 1), 80) << "never less than the authored roll";
  EXPECT_EQ(ChestCoins(-80, 2, 1), 0);
  EXPECT_EQ(ChestCoins(INT_MAX, 3, 3), kCoinCap);
}

TEST(EconomyRules, CoinSumsSaturateAtOneCapAndNeverGoNegative) {
  // The fraction of the added amount is dropped, a debt larger than the balance stops at 0, and a
  // NaN amount leaves the balance as it was.
  EXPECT_EQ(AddCoins(100, 50.9), 150);
  EXPECT_EQ(AddCoins(kCoinCap - 1, 10), kCoinCap);
  EXPECT_EQ(AddCoins(kCoinCap, 1e12), kCoinCap);
  EXPECT_EQ(AddCoins(10, -30), 0);
  EXPECT_EQ(AddCoins(10, std::nan("")), 10);
}

TEST(EconomyRules, ConsolationsShrinkWithEveryFailedDropAndAllOfThemStayBelowAWin) {
  const ConsolationRule rule{.share = 0.3, .decay = 0.5};
  const double chests = 1000;
  // The first failed drop pays share x chests, 0.3 x 1000, and each further one multiplies that by
  // decay.
  EXPECT_EQ(Consolation(rule, 1, chests), 300);
  EXPECT_EQ(Consolation(rule, 2, chests), 150);
  EXPECT_EQ(Consolation(rule, 3, chests), 75);
  EXPECT_EQ(Consolation(rule, 0, chests), 0) << "no failed drop, no consolation";
  double all = 0;
  // The payments 300 + 150 + 75 + ... approach 300 / (1 - 0.5) = 600, so even a long run of
  // failures stays below the 1000 of a win.
  for (int k = 1; k <= 200; ++k) all += Consolation(rule, k, chests);
  EXPECT_LE(all, ConsolationBound(rule, chests));
  EXPECT_LT(all, chests);
  // Broken data never pays more than a win's chests per drop.
  EXPECT_EQ(Consolation({.share = 7, .decay = 3}, 4, chests), 1000);
  EXPECT_EQ(Consolation({.share = std::nan(""), .decay = 0.5}, 1, chests), 0);
  EXPECT_EQ(Consolation(rule, 1, -5), 0);
}

TEST(EconomyRules, EveryFailedDropEasesTheDifficultyOnceMore) {
  struct Case {
    double easing;
    int failedDrops;
    double eased;
  };
  // Difficulty is multiplied by the easing once per failed drop: 2 x 0.8 x 0.8 x 0.8 = 1.024. An
  // easing above 1 counts as 1, so failing never makes a level harder; a NaN easing or a negative
  // count changes nothing, and a negative easing counts as 0.
  for (const Case c : {Case{0.8, 0, 2.0}, Case{0.8, 1, 1.6}, Case{0.8, 3, 1.024}, Case{0.8, -4, 2.0},
                       Case{1.0, 50, 2.0}, Case{1.7, 2, 2.0}, Case{std::nan(""), 3, 2.0}, Case{-1.0, 1, 0.0}})
    EXPECT_NEAR(EasedDifficulty(2.0, c.easing, c.failedDrops), c.eased, 1e-12) << c.easing << " x" << c.failedDrops;
}

TEST(EconomyRules, ALevelBoughtAtAnotherStepIsTheHighestThatDoesNotPassWhatItGave) {
  struct Case {
    int level;
    double from, to;
    bool compound;
    int as;
  };
  // Compounding, level 51 at 0.02 is worth 1.02^50, about 2.69; at 0.1 that lies between 1.1^10 =
  // 2.59 and 1.1^11 = 2.85, giving level 11. Without compounding, 5 x 0.02 equals one step of 0.1,
  // so level 6 becomes 2. A step of 0 or NaN keeps the level, and level 0 is raised to 1.
  for (const Case c : {Case{51, 0.02, 0.1, true, 11}, Case{11, 0.1, 0.02, true, 49}, Case{6, 0.02, 0.1, false, 2},
                       Case{51, 0.02, 0.1, false, 11}, Case{10, 0.1, 0.1, true, 10}, Case{1, 0.02, 0.1, true, 1},
                       Case{0, 0.02, 0.1, true, 1}, Case{5, 0.0, 0.1, true, 5}, Case{5, std::nan(""), 0.1, true, 5}}) {
    const int as = EquivalentLevel(c.level, c.from, c.to, c.compound);
    EXPECT_EQ(as, c.as) << c.level << " at " << c.from << " as " << c.to;
    // The power formula below fits compounding levels alone. The other conditions pass over cases
    // with nothing to convert, and a NaN step fails the comparison with 0.
    if (c.compound && c.level > 1 && c.from > 0 && c.from != c.to) {
      const double bought = std::pow(1 + c.from, c.level - 1);
      // The slack absorbs rounding in pow when both sides are nearly equal.
      EXPECT_LE(std::pow(1 + c.to, as - 1), bought * (1 + 1e-12));
      EXPECT_GT(std::pow(1 + c.to, as), bought);
    }
  }
}

TEST(EconomyRules, BuyPlacesALevelBelowTheBoardsHighestAtItsWorthInLevelOnePurchases) {
  struct Case {
    int tierPrice, highest, below, top;
    int level, price;
  } cases[] = {
      {10, 1, 3, 10, 1, 10},     // a fresh board buys level 1
      {10, 4, 3, 10, 1, 10},     {10, 5, 3, 10, 2, 20},  {17, 10, 3, 10, 7, 17 * 64},
      {10, 12, 0, 10, 10, 5120},  // held to the top model
      {10, 6, -2, 10, 6, 320},    // a negative distance counts as 0
      {1 << 30, 10, 0, 10, 10, kCoinCap},
  };
  for (const Case& c : cases) {
    // The level is highest minus below, held between 1 and top, and the price doubles per level:
    // 10 - 3 = 7 costs 17 x 2^6. In the last row 2^30 x 2^9 passes the range of int, so the price
    // must saturate.
    const Purchase p = PurchaseOf(c.tierPrice, c.highest, c.below, c.top);
    EXPECT_EQ(p.level, c.level) << c.highest;
    EXPECT_EQ(p.price, c.price) << c.highest;
  }
}

TEST(EconomyRules, LaddersThatContinueGoOnByTheirLastRatioInOneStep) {
  const std::vector<int> ladder = {0, 100, 110, 121};
  EXPECT_EQ(LadderPrice(ladder, 2, false), 110);
  EXPECT_EQ(LadderPrice(ladder, 4, false), -1) << "a ladder that ends is at its top";
  // One level past the end multiplies the last price by 121 / 110 = 1.1, which gives 133.1 and is
  // paid as 133.
  EXPECT_EQ(LadderPrice(ladder, 4, true), 133);
  // Level 20 is 17 steps past index 3, about 611.6; the tolerance of one coin covers the
  // conversion to a whole price.
  EXPECT_NEAR(double(LadderPrice(ladder, 20, true)), 121 * std::pow(1.1, 17), 1.0);
  EXPECT_EQ(LadderPrice(ladder, 1'000'000'000LL, true), kCoinCap) << "saturates, never wraps";
  EXPECT_EQ(LadderPrice({0, 50}, 9, true), 50) << "no ratio over a 0: the last price holds";
  EXPECT_EQ(LadderPrice({}, 0, true), -1);
  EXPECT_EQ(LadderPrice(ladder, -1, true), -1);
  // The top play can reach: the last authored level, or where the price meets the coin cap.
  EXPECT_EQ(LadderTop(ladder, false), 3);
  // The top is the first level whose price reaches the cap, so the level just before it must still
  // cost less.
  const long long top = LadderTop(ladder, true);
  EXPECT_GE(LadderPrice(ladder, top, true), kCoinCap);
  EXPECT_LT(LadderPrice(ladder, top - 1, true), kCoinCap);
  EXPECT_EQ(LadderTop({0, 50}, true), kCoinCap) << "a price that never grows";
}

}  // namespace
}  // namespace economy
