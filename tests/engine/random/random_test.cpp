#include <gtest/gtest.h>

#include <set>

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
