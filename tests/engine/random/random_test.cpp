#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>
#include <vector>

#include "engine/random/random.h"

using eng::Random;

TEST(Random, IntegerHelpersSayWhetherTheTopIsIncluded) {
  Random r(1);
  std::set<int> inclusive, exclusive;
  for (int i = 0; i < 2000; ++i) {
    inclusive.insert(r.IntInclusive(0, 3));
    exclusive.insert(r.IntExclusiveTop(0, 3));
  }
  EXPECT_EQ(inclusive, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(exclusive, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(r.IntExclusiveTop(4, 4), 4);  // empty range answers its bottom
}

TEST(Random, FloatRangesStayWithinBothEndsAndASeedRepeats) {
  Random a(42), b(42);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 10000; ++i) {
    const float v = a.Range(15.0f, 20.0f);
    EXPECT_EQ(v, b.Range(15.0f, 20.0f));
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 15.0f);
  EXPECT_LE(hi, 20.0f);
  EXPECT_LT(lo, 15.01f);
  EXPECT_GT(hi, 19.99f);
  EXPECT_EQ(a.Range(3.0f, 3.0f), 3.0f);
  EXPECT_TRUE(a.Chance(1.0f));
  EXPECT_FALSE(a.Chance(0.0f));
}

// The engine's bits are the standard 64-bit Mersenne Twister, whatever library the build uses.
TEST(Random, BitsAreTheStandardSixtyFourBitMersenneTwister) {
  Random standardSeed;
  for (int i = 1; i < 10000; ++i) standardSeed.Bits();
  EXPECT_EQ(standardSeed.Bits(), 9981545732273789042ull);  // the 10000th draw the C++ standard gives
  for (std::uint64_t seed : {0ull, 11ull, 0xFFFFFFFFFFFFFFFFull}) {
    Random ours(seed);
    std::mt19937_64 reference(seed);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours.Bits(), reference()) << "seed " << seed << ", draw " << i;
  }
}

// Replays, bots and the browser depend on these exact numbers (worked out apart from this code,
// from the generator: a draw below 2^64 mod span is drawn again, others answer min + draw mod span).
TEST(Random, AFixedSeedDrawsThePinnedIntegers) {
  struct Case {
    int min, max;
    bool inclusive;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {0, 9, true, {7, 5, 5, 1, 4, 2, 0, 5}},
      {25, 74, true, {42, 66, 55, 57, 34, 63, 45, 30}},
      {-3, 3, false, {0, 0, 2, -3, -3, 1, -1, -3}},
      {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true,
       {-1094508830, -1039261220, -81735587, -195315038, -1943530949, -1225895173, -1160831988, -985604261}},
  };
  Random r(11);
  for (const Case& c : cases) {
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(c.inclusive ? r.IntInclusive(c.min, c.max) : r.IntExclusiveTop(c.min, c.max));
    EXPECT_EQ(drawn, c.expected) << c.min << ".." << c.max;
  }
}
