/*
 * Checks how TabloyuDuzenle reorders a colour table in place: the visited cells whose colour has
 * an entry in renkler are sorted by konum and written back over the same cells. Each reordering
 * test fills renkler and RenkTablosu, passes a seeded generator and compares the result. While the
 * third value of every entry is 0, konum alone fixes the order; the last test sets it to 1 and so
 * depends on the seed.
 */
#include <gtest/gtest.h>

#include "game/level/tablo_doldurucu.h"

namespace {

const eng::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// Each inner list is one column, read from row 0 down. The first column sets the row count, so the
// list must not be empty and no later column may be shorter.
Table2D<eng::Color> Table(const std::vector<std::vector<eng::Color>>& columns) {
  Table2D<eng::Color> t(static_cast<int>(columns.size()), static_cast<int>(columns[0].size()));
  for (int c = 0; c < t.columns(); ++c)
    for (int r = 0; r < t.rows(); ++r) t.at(c, r) = columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
  return t;
}

TEST(TabloDoldurucu, SortsTheMatchingColoursByKonumRowByRowAndKeepsTheFrame) {
  TabloDoldurucu t;
  t.renkler = {{kRed, 0.0f, 0.0f}, {kGreen, 1.0f, 0.0f}, {kBlue, 2.0f, 0.0f}};
  // Rows 1 to 3 of a 6-row table are visited; row 0 and the last two rows stay.
  t.RenkTablosu = Table({{kGrey, kBlue, kGreen, kRed, kBlue, kBlue}, {kGrey, kRed, kBlue, kGreen, kRed, kRed}});
  eng::Random rng(1);
  t.TabloyuDuzenle(rng);
  // Row by row the visited cells read blue, red, green, blue, red, green; sorted, they refill as a
  // pair of reds, a pair of greens and a pair of blues.
  EXPECT_EQ(t.RenkTablosu, Table({{kGrey, kRed, kGreen, kBlue, kBlue, kBlue}, {kGrey, kRed, kGreen, kBlue, kRed, kRed}}));
}

TEST(TabloDoldurucu, LeavesColoursWithoutAnEntryWhereTheyAre) {
  TabloDoldurucu t;
  t.renkler = {{kRed, 1.0f, 0.0f}, {kBlue, 0.0f, 0.0f}};
  t.RenkTablosu = Table({{kGrey, kRed, kGreen, kBlue, kGrey, kGrey}});
  eng::Random rng(1);
  t.TabloyuDuzenle(rng);
  EXPECT_EQ(t.RenkTablosu, Table({{kGrey, kBlue, kGreen, kRed, kGrey, kGrey}}));
}

TEST(TabloDoldurucu, ColoursWithinTheToleranceMatch) {
  EXPECT_TRUE(TabloDoldurucu::SameColor(kRed, {1.0f - 5e-6f, 0, 0, 1}));
  EXPECT_FALSE(TabloDoldurucu::SameColor(kRed, {1.0f - 2e-5f, 0, 0, 1}));
  TabloDoldurucu t;
  t.renkler = {{kRed, 5.0f, 0.0f}, {kBlue, 0.0f, 0.0f}};
  t.RenkTablosu = Table({{kGrey, {1.0f - 5e-6f, 0, 0, 1}, kBlue, kGrey, kGrey}});
  eng::Random rng(1);
  t.TabloyuDuzenle(rng);
  EXPECT_EQ(t.RenkTablosu.at(0, 1), kBlue);
  EXPECT_EQ(t.RenkTablosu.at(0, 2), kRed);  // the entry's own colour is written back
}

TEST(TabloDoldurucu, JitterMixesNeighbouringKonumsRepeatablyBySeed) {
  TabloDoldurucu t;
  t.renkler = {{kRed, 0.0f, 1.0f}, {kGreen, 0.5f, 1.0f}, {kBlue, 1.0f, 1.0f}};
  std::vector<eng::Color> column = {kGrey};
  for (int i = 0; i < 30; ++i) column.push_back(i % 3 == 0 ? kRed : i % 3 == 1 ? kGreen : kBlue);
  // These two greys take the last two rows, which stay, so all 30 coloured cells are visited.
  column.insert(column.end(), {kGrey, kGrey});
  const Table2D<eng::Color> start = Table({column});
  TabloDoldurucu u = t;
  t.RenkTablosu = start;
  u.RenkTablosu = start;
  eng::Random a(5), b(5);
  t.TabloyuDuzenle(a);
  u.TabloyuDuzenle(b);
  EXPECT_EQ(t.RenkTablosu, u.RenkTablosu);
  EXPECT_NE(t.RenkTablosu, start);
  // The colours are only moved: ten of each remain.
  int red = 0;
  for (const eng::Color& c : t.RenkTablosu.cells()) red += c == kRed;
  EXPECT_EQ(red, 10);
}

}  // namespace
