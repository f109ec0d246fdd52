/*
 * Pins how a price ladder is scaled and how it is continued, mostly through tables of inputs and
 * expected lists. Each case builds a fresh ladder with Ladder, runs one operation in place and
 * compares Values. Scaling reads the stored factor; both continuations read the last two entries
 * and fill up to Adet. Results that leave the int range are expected to stop at its ends, and a
 * refused operation has to leave the entries as they were.
 */
#include "game/tuning/price_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "game/tuning/invalid_operation_error.h"

namespace {

// The defaults repeat the authored ones, so a test passes only what it varies. The list is taken
// by value and moved in, which leaves the case tables intact.
PriceList Ladder(std::vector<int> values, int adet = 100, float factor = 1.0f) {
  PriceList p;
  p.Values = std::move(values);
  p.Adet = adet;
  p.TumListeyiCarp = factor;
  return p;
}

TEST(PriceList, StartsWithTheAuthoredDefaults) {
  const PriceList p;
  EXPECT_TRUE(p.Values.empty());
  EXPECT_EQ(p.TumListeyiCarp, 1.0f);
  EXPECT_EQ(p.Adet, 100);
}

TEST(PriceList, MultipleValuesMultipliesByTheTruncatedFactor) {
  struct Case {
    float factor;
    std::vector<int> after;
  };
  // The 0 shows that even a saturated factor leaves zero at zero, and the negative entry shows
  // saturation at the lower end: at 3e7 the product for -250 is -7.5e9, which becomes INT_MIN.
  const std::vector<int> before = {0, 100, -250, 400};
  const Case cases[] = {
      {1.5f, {0, 100, -250, 400}},   // truncated to 1: unchanged
      {2.9f, {0, 200, -500, 800}},   // truncated to 2: doubled
      {0.9f, {0, 0, 0, 0}},
      {-1.0f, {0, -100, 250, -400}},
      {-1.9f, {0, -100, 250, -400}},  // toward zero, not down
      {1e20f, {0, INT_MAX, INT_MIN, INT_MAX}},  // factor and products saturate
      {3e7f, {0, INT_MAX, INT_MIN, INT_MAX}},
      {std::nanf(""), {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    PriceList p = Ladder(before, 100, c.factor);
    p.MultipleValues();
    EXPECT_EQ(p.Values, c.after) << "factor " << c.factor;
  }
}

struct Continuation {
  std::vector<int> values;
  int adet;
  std::vector<int> after;
};

// From {-10, 30} the quotient is 30 / -10 = -3, so the next entries are -90, 270 and -810. With
// fewer than two entries there is no quotient and the list stays as it is.
TEST(PriceList, ListeyiDevamEttirOranFillsToAdetByTheIntegerQuotient) {
  const Continuation cases[] = {
      {{100, 250}, 5, {100, 250, 500, 1000, 2000}},
      {{100, 150}, 5, {100, 150, 150, 150, 150}},  // quotient 1
      {{10, 25}, 6, {10, 25, 50, 100, 200, 400}},   // quotient 2: the half is lost
      {{7, 3, 30}, 5, {7, 3, 30, 300, 3000}},        // only the last two entries count
      {{-10, 30}, 5, {-10, 30, -90, 270, -810}},
      {{100, 250}, 2, {100, 250}},                   // exactly Adet entries
      {{100, 250, 500}, 2, {100, 250, 500}},         // more than Adet
      {{100}, 5, {100}},
      {{}, 5, {}},
      {{1, 100000}, 5, {1, 100000, INT_MAX, INT_MAX, INT_MAX}},
      {{-1, -100000}, 4, {-1, -100000, INT_MIN, INT_MIN}},
  };
  for (const auto& c : cases) {
    PriceList p = Ladder(c.values, c.adet);
    p.ListeyiDevamEttirOran();
    EXPECT_EQ(p.Values, c.after) << "from " << c.values.size() << " entries to " << c.adet;
  }
}

TEST(PriceList, ListeyiDevamEttirFarkFillsToAdetByTheLastDifference) {
  const Continuation cases[] = {
      {{100, 250}, 5, {100, 250, 400, 550, 700}},
      {{300, 200}, 7, {300, 200, 100, 0, -100, -200, -300}},
      {{5, 1, 2}, 5, {5, 1, 2, 3, 4}},
      {{100, 250}, 2, {100, 250}},
      {{100}, 5, {100}},
      {{INT_MAX - 10, INT_MAX}, 4, {INT_MAX - 10, INT_MAX, INT_MAX, INT_MAX}},
      {{INT_MAX, INT_MIN}, 3, {INT_MAX, INT_MIN, INT_MIN}},  // the difference itself is past the int range
  };
  for (const auto& c : cases) {
    PriceList p = Ladder(c.values, c.adet);
    p.ListeyiDevamEttirFark();
    EXPECT_EQ(p.Values, c.after) << "from " << c.values.size() << " entries to " << c.adet;
  }
  // The sum is taken in single precision: past 2^24 the odd step is rounded away.
  PriceList big = Ladder({16777216 - 3, 16777216}, 3);
  // The difference is 3, so the exact sum is 16777219. Floats are 2 apart here, and the tie goes
  // to the even neighbour, 16777220.
  big.ListeyiDevamEttirFark();
  EXPECT_EQ(big.Values.back(), 16777220);
}

TEST(PriceList, RatioOverAZeroSecondToLastEntryRefusesAndKeepsTheList) {
  PriceList p = Ladder({5, 0, 100}, 10);
  EXPECT_THROW(p.ListeyiDevamEttirOran(), InvalidOperationError);
  EXPECT_EQ(p.Values, (std::vector<int>{5, 0, 100}));
  // The difference has no such trouble.
  p.ListeyiDevamEttirFark();
  // The same list continues by 100 - 0 = 100, so the entry after 100 is 200.
  EXPECT_EQ(p.Values.size(), 10u);
  EXPECT_EQ(p.Values[3], 200);
}

// The limit is checked before anything is appended: one past kMaxAdet throws from both
// continuations and the two entries remain.
TEST(PriceList, ContinuationsRefuseAnAdetNoLadderNeeds) {
  PriceList p = Ladder({1, 2}, PriceList::kMaxAdet + 1);
  EXPECT_THROW(p.ListeyiDevamEttirFark(), InvalidOperationError);
  EXPECT_THROW(p.ListeyiDevamEttirOran(), InvalidOperationError);
  EXPECT_EQ(p.Values.size(), 2u);
  p.Adet = INT_MIN;  // a negative length simply has nothing to fill
  p.ListeyiDevamEttirFark();
  EXPECT_EQ(p.Values.size(), 2u);
}

}  // namespace
