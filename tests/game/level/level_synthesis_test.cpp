/*
 * Pins down how a LevelScriptable fills, shuffles, summarises and rebalances a level table, with
 * the expected counts worked out by hand. SeviyeOlustur keeps the column count of the table in
 * hand, takes the row count from a curve, frames each column with wood on top and a chest at the
 * bottom, and shares the free cells between them by density; level lists switch on the boss and
 * hard rules. ShuffleTheTable orders free cells by konum, and TestAsset sets no jitter unless a
 * test adds it. The rebalancing and curve capture tests start from a table they fill themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "tests/game/level/level_test_support.h"

namespace {

using namespace level_test;

std::map<int, int> CountKinds(const LevelScriptable& a) {
  std::map<int, int> counts;
  const Table2D<int> t = a.TextureToIntTablo();
  for (int v : t.cells()) ++counts[v];
  return counts;
}

// The kinds of the free cells (every row but the framing ones) of each column.
std::map<int, int> FreeCellKinds(const LevelScriptable& a, int fixedBottomRows) {
  std::map<int, int> counts;
  const Table2D<int> t = a.TextureToIntTablo();
  // Row 0 is skipped and fixedBottomRows are left off the end: 10 rows with 1 fixed give rows 1 to
  // 8, and a boss level passes 2 to leave out the boss row too.
  for (int c = 0; c < t.columns(); ++c)
    for (int r = 1; r < t.rows() - fixedBottomRows; ++r) ++counts[t.at(c, r)];
  return counts;
}

class LevelSynthesis : public ::testing::Test {
 protected:
  ScratchDir dir;
  eng::Random rng{11};
  eng::LogCapture log;
};

TEST_F(LevelSynthesis, ANormalFourByTenLevelHasThirtyTwoFreeCellsFramedByWoodAndChests) {
  LevelScriptable a = TestAsset(dir.path(), 10.2f, {1, 1});
  a.seviyeNumarasi = 7;
  a.SeviyeOlustur(rng);
  ASSERT_EQ(a.BLOKLAR->columns(), 4);
  ASSERT_EQ(a.BLOKLAR->rows(), 10);
  for (const auto& column : Kinds(a)) {
    EXPECT_EQ(column.front(), 0);
    EXPECT_EQ(column.back(), 7);
  }
  // 4 columns x 8 free rows is 32 cells, halved by two equal densities. Counting kinds and not
  // positions keeps the check independent of the shuffle.
  EXPECT_EQ(FreeCellKinds(a, 1), (std::map<int, int>{{0, 16}, {1, 16}}));
}

TEST_F(LevelSynthesis, ABossLevelHasTwentyEightFreeCellsAndTheBossInRowEight) {
  LevelScriptable a = TestAsset(dir.path(), 10.2f, {1, 1});
  a.BossLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {7, 14});
  a.seviyeNumarasi = 7;
  a.SeviyeOlustur(rng);
  ASSERT_EQ(a.BLOKLAR->rows(), 10);
  for (const auto& column : Kinds(a)) {
    EXPECT_EQ(column[0], 0);
    EXPECT_EQ(column[8], 8);
    EXPECT_EQ(column[9], 7);
  }
  EXPECT_EQ(FreeCellKinds(a, 2), (std::map<int, int>{{0, 14}, {1, 14}}));
}

TEST_F(LevelSynthesis, TheMissingCellsGoToTheLargestRemainders) {
  // One column of 9 rows: 7 free cells shared 0.5, 0.3, 0.2 -> counts 3, 2, 1 with remainders
  // 0.5, 0.1, 0.4; the seventh cell goes to kind 0.
  LevelScriptable a = TestAsset(dir.path(), 9.5f, {0.5f, 0.3f, 0.2f});
  a.BLOKLAR = Table2D<Texture>(1, 1);
  a.SeviyeOlustur(rng);
  EXPECT_EQ(FreeCellKinds(a, 1), (std::map<int, int>{{0, 4}, {1, 2}, {2, 1}}));
  // Equal remainders go to the lower kind: 3 cells at 0.5 / 0.5 -> 2, 1.
  LevelScriptable b = TestAsset(dir.path(), 5.5f, {0, 1, 1});
  b.BLOKLAR = Table2D<Texture>(1, 1);
  b.SeviyeOlustur(rng);
  EXPECT_EQ(FreeCellKinds(b, 1), (std::map<int, int>{{1, 2}, {2, 1}}));
}

TEST_F(LevelSynthesis, EveryDensityZeroGivesWoodInEveryFreeCell) {
  // With no density there is no total to divide by, so the 24 free cells fall back to wood; with
  // the 4 on top that makes 28, above 4 chests.
  LevelScriptable a = TestAsset(dir.path(), 8.5f, {});
  a.SeviyeOlustur(rng);
  EXPECT_EQ(CountKinds(a), (std::map<int, int>{{0, 28}, {7, 4}}));
}

TEST_F(LevelSynthesis, ChestAndBossCurvesNeverPlaceChestsOrBossesInTheMiddle) {
  // Kinds 7 and 8 have density 5 here against 1 for wood. Were they in the total, wood would get
  // just 1/11 of the 24 free cells; they are left out, so it gets them all.
  LevelScriptable a = TestAsset(dir.path(), 8.5f, {1, 0, 0, 0, 0, 0, 0, 5, 5});
  a.SeviyeOlustur(rng);
  EXPECT_EQ(CountKinds(a), (std::map<int, int>{{0, 28}, {7, 4}}));
}

TEST_F(LevelSynthesis, AHardLevelHasAQuarterMoreRowsAndLeansTowardsLaterKinds) {
  // The hard factor grows with the kind's number, 1 for kind 0 and 1.9 for kind 9. Of 36 cells
  // kind 9 is due 23.6 and wood 12.4; cut to 23 and 12 they leave one cell, which goes to the
  // larger remainder.
  LevelScriptable a = TestAsset(dir.path(), 9.8f, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  a.HardLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {3, 6});
  a.seviyeNumarasi = 3;
  a.SeviyeOlustur(rng);
  // The curve value is cut to a whole number before the factor is applied: 9.8 becomes 9 and then
  // 11.25. Multiplying first would give 12.25 and so 12 rows.
  EXPECT_EQ(a.BLOKLAR->rows(), 11);  // 9 x 1.25 = 11.25
  // 36 free cells: wood 1 and line killer 1 x 1.9 -> shares 0.345, 0.655 -> 12 and 24.
  EXPECT_EQ(FreeCellKinds(a, 1), (std::map<int, int>{{0, 12}, {9, 24}}));
  a.seviyeNumarasi = 4;
  a.SeviyeOlustur(rng);
  EXPECT_EQ(a.BLOKLAR->rows(), 9);
}

TEST_F(LevelSynthesis, LevelOneReadsTheCurvesStartAndTheLastLevelTheirLastKey) {
  LevelScriptable a = TestAsset(dir.path(), 0, {1});
  a.satirSayisiEgrisi = eng::Curve::Linear(0, 5.5f, 8, 12.5f);  // spans [0, 8]
  // Level n reads the curve at (n - 1) / (N - 1) of its span, here with N = 50. Level 25 is at
  // 24/49, where 5.5 + 7 x 24/49 = 8.93 is cut to 8; a position of 25/50 would give 9. Level 60 is
  // held at the last key.
  const std::pair<int, int> expected[] = {{1, 5}, {50, 12}, {25, 8}, {60, 12}};
  for (const auto& [n, rows] : expected) {
    a.seviyeNumarasi = n;
    a.SeviyeOlustur(rng);
    EXPECT_EQ(a.BLOKLAR->rows(), rows) << "level " << n;
  }
}

TEST_F(LevelSynthesis, TheTableKeepsItsColumnCount) {
  LevelScriptable a = TestAsset(dir.path(), 6.5f, {1});
  a.BLOKLAR = Table2D<Texture>(7, 2);
  a.SeviyeOlustur(rng);
  EXPECT_EQ(a.BLOKLAR->columns(), 7);
  a.BLOKLAR.reset();
  EXPECT_THROW(a.SeviyeOlustur(rng), eng::DataError);
}

TEST_F(LevelSynthesis, BrokenDataStopsTheOperationWithAnError) {
  // 1.5 gives one row, and the frame alone needs two. 2.5 gives two, enough for wood and chest,
  // but level 1 is by then a boss level and needs a third.
  LevelScriptable a = TestAsset(dir.path(), 1.5f, {1});
  EXPECT_THROW(a.SeviyeOlustur(rng), eng::DataError);  // no room for wood and chest
  a.satirSayisiEgrisi = Constant(2.5f);
  a.BossLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {1, 2});
  EXPECT_THROW(a.SeviyeOlustur(rng), eng::DataError);  // nor for the boss
  LevelScriptable b = TestAsset(dir.path(), 6.5f, {1, -0.5f});
  EXPECT_THROW(b.SeviyeOlustur(rng), eng::DataError);
  LevelScriptable c = TestAsset(dir.path(), 6.5f, {1, 1});
  c.texturKoleksiyonu.textures.resize(1);  // the stone texture is missing
  EXPECT_THROW(c.SeviyeOlustur(rng), eng::IndexError);
  LevelScriptable d = TestAsset(dir.path(), 6.5f, {1});
  // The fallback to wood covers densities that are all zero, not an empty curve list, which
  // throws.
  d.blokYogunlukEgrileri.clear();
  EXPECT_THROW(d.SeviyeOlustur(rng), eng::IndexError);
}

TEST_F(LevelSynthesis, TheSameSeedGivesTheSameTable) {
  LevelScriptable a = TestAsset(dir.path(), 12.5f, {1, 1, 1, 1});
  // Without jitter the order follows konum alone and the seed could not show. Neighbouring kinds
  // are one konum apart, so a jitter of 2 can make them change places.
  for (auto& p : a.blockProps) p.rastgelelikKatsayisi = 2.0f;
  eng::Random one(99), two(99), other(100);
  a.SeviyeOlustur(one);
  const auto first = a.BLOKLAR;
  a.SeviyeOlustur(two);
  EXPECT_EQ(a.BLOKLAR, first);
  a.SeviyeOlustur(other);
  EXPECT_NE(a.BLOKLAR, first);
  // The seed moves cells but not their counts: 4 x 10 free cells shared by four kinds give 10
  // each, and the top row adds 4 to kind 0.
  EXPECT_EQ(CountKinds(a), (std::map<int, int>{{0, 14}, {1, 10}, {2, 10}, {3, 10}, {7, 4}}));
}

TEST_F(LevelSynthesis, WithoutJitterTheShuffleIsAStableSortByKonum) {
  LevelScriptable a = TestAsset(dir.path(), 0, {});
  a.blockProps[3].konum = 4;  // Elmas and Zumrut share a konum: they keep their order
  a.BLOKLAR = Table2D<Texture>(2, 5);
  const std::vector<std::vector<Texture>> cells = {{"Tahta", "Zumrut", "Altin", "Tas", "Sandik"},
                                                   {"Tahta", "Tas", "Elmas", "Tahta", "Sandik"}};
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 5; ++r) a.BLOKLAR->at(c, r) = cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
  // Sorted by konum the six cells are Tahta, Tas, Tas, Altin, Zumrut, Elmas. Zumrut stays before
  // Elmas because it was collected first; an unstable sort could swap them.
  a.ShuffleTheTable(rng);
  // Collected row by row: Zumrut Tas | Altin Elmas | Tas Tahta; written back in the same order.
  EXPECT_EQ(Kinds(a), (std::vector<std::vector<int>>{{0, 0, 1, 4, 7}, {0, 1, 2, 3, 7}}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelSynthesis, ACellWithoutPlacementSettingsStaysWhereItIs) {
  LevelScriptable a = TestAsset(dir.path(), 0, {});
  // Settings are found by texture and not by index: the erase moves the chest's entry into slot 6,
  // yet the gift box is reported as having none. The other three free cells, sorted to Tahta, Tas,
  // Lav, fill the places around it.
  a.blockProps.erase(a.blockProps.begin() + 6);  // no settings for the gift box
  a.BLOKLAR = Table2D<Texture>(1, 6);
  const std::vector<Texture> column = {"Tahta", "Lav", "HediyeKutusu", "Tas", "Tahta", "Sandik"};
  for (int r = 0; r < 6; ++r) a.BLOKLAR->at(0, r) = column[static_cast<std::size_t>(r)];
  a.ShuffleTheTable(rng);
  EXPECT_EQ(Kinds(a), (std::vector<std::vector<int>>{{0, 0, 6, 1, 5, 7}}));
  EXPECT_EQ(log.Find(eng::LogLevel::Info), std::vector<std::string>{"eslesenPROPS= null"});
}

TEST_F(LevelSynthesis, OnABossLevelTheShuffleLeavesTheBossRow) {
  LevelScriptable a = TestAsset(dir.path(), 0, {});
  a.BossLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {1, 2});
  a.blockProps[8].konum = -1;  // would sort first if it were collected
  a.BLOKLAR = Table2D<Texture>(1, 5);
  const std::vector<Texture> column = {"Tahta", "Tas", "Tahta", "Boss", "Sandik"};
  for (int r = 0; r < 5; ++r) a.BLOKLAR->at(0, r) = column[static_cast<std::size_t>(r)];
  a.ShuffleTheTable(rng);
  EXPECT_EQ(Kinds(a), (std::vector<std::vector<int>>{{0, 0, 1, 8, 7}}));
}

TEST(LevelSynthesisRemainders, TheFirstOfEqualMaximaAboveMinus500Wins) {
  // The search behaves as if it began at index 0 with -500 as the value to beat, by a strict
  // comparison. So -500 itself does not win, a NaN never compares greater, and an empty list also
  // gives 0.
  EXPECT_EQ(LevelScriptable::KalanlarGetHighestIndex({0.5f, 0.1f, 0.4f}), 0);
  EXPECT_EQ(LevelScriptable::KalanlarGetHighestIndex({0.1f, 0.4f, 0.4f}), 1);
  EXPECT_EQ(LevelScriptable::KalanlarGetHighestIndex({-600, -499, -700}), 1);
  EXPECT_EQ(LevelScriptable::KalanlarGetHighestIndex({-600, -500, -700}), 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(LevelScriptable::KalanlarGetHighestIndex({nan, nan, nan}), 0);
  EXPECT_EQ(LevelScriptable::KalanlarGetHighestIndex({}), 0);
}

// --- The inspector summary ---

TEST_F(LevelSynthesis, TheSummaryGivesEachKindsShareInPercent) {
  // The chest and boss curves are left out of the total, as in synthesis: wood is 7 / 8 and not 7
  // / 14, and the chest prints as 0.
  LevelScriptable a = TestAsset(dir.path(), 6, {7, 1, 0, 0, 0, 0, 0, 3, 3});
  const std::vector<std::string> lines = a.SeviyeBilgileriDizisi();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Tahta: %87.5");
  EXPECT_EQ(lines[1], "Tas: %12.5");
  EXPECT_EQ(lines[2], "Altin: %0");
  EXPECT_EQ(lines[7], "Sandik: %0");
  EXPECT_EQ(lines[9], "LineKiller: %0");
  LevelScriptable b = TestAsset(dir.path(), 6, {1, 2});
  EXPECT_EQ(b.SeviyeBilgileriDizisi()[0], "Tahta: %33.33334");
  LevelScriptable c = TestAsset(dir.path(), 6, {});
  EXPECT_EQ(c.SeviyeBilgileriDizisi()[0], "Tahta: %NaN");
}

TEST_F(LevelSynthesis, TheSummaryOfAHardLevelUsesTheHardFactor) {
  LevelScriptable a = TestAsset(dir.path(), 6, {1, 1});
  a.HardLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {1, 2});
  const std::vector<std::string> lines = a.SeviyeBilgileriDizisi();
  EXPECT_EQ(lines[0], "Tahta: %47.61905");  // 1 / (1 + 1.1)
  EXPECT_EQ(lines[1], "Tas: %52.38095");
}

// --- Rebalancing ---

TEST_F(LevelSynthesis, IdealCountsRoundHalvesToEven) {
  LevelScriptable a = TestAsset(dir.path(), 6, {});
  // The constants sum to 8, the cell count, so each share is its own constant: 2.5 goes to 2 and
  // 3.5 to 4. Rounding halves up would give 3, 4, 1 and 2, ten cells out of eight.
  a.blokYogunlukEgrileri.resize(4);
  a.blokYogunlukEgrileri[0].second = Constant(2.5f);
  a.blokYogunlukEgrileri[1].second = Constant(3.5f);
  a.blokYogunlukEgrileri[2].second = Constant(0.5f);
  a.blokYogunlukEgrileri[3].second = Constant(1.5f);
  a.BLOKLAR = Table2D<Texture>(2, 4);  // 8 cells, the shares sum to 8
  EXPECT_EQ(a.CalculateIdealBlockDistribution(), (LevelScriptable::Counts{{0, 2}, {1, 4}, {2, 0}, {3, 2}}));
}

TEST_F(LevelSynthesis, IdealCountsReadTheCurvesAtLevelOverUniqueLevelsWithoutTheirLastKey) {
  LevelScriptable a = TestAsset(dir.path(), 6, {});
  a.blokYogunlukEgrileri.resize(2);
  a.blokYogunlukEgrileri[0].second = eng::Curve::Linear(0, 1, 10, 1);
  a.blokYogunlukEgrileri[1].second = eng::Curve::Linear(0, 0, 1, 3);  // 3 x n / N
  a.BLOKLAR = Table2D<Texture>(1, 10);
  a.seviyeNumarasi = 10;  // 0.2: shares 1 and 0.6 of 10 cells
  EXPECT_EQ(a.CalculateIdealBlockDistribution(), (LevelScriptable::Counts{{0, 6}, {1, 4}}));
}

TEST_F(LevelSynthesis, RebalancingMovesCellsTowardsTheIdealAndLogsEachStep) {
  LevelScriptable a = TestAsset(dir.path(), 6, {});
  a.blokYogunlukEgrileri.resize(2);
  a.blokYogunlukEgrileri[0].second = Constant(1);
  a.blokYogunlukEgrileri[1].second = Constant(1);
  a.BLOKLAR = Table2D<Texture>(1, 4, "Tahta");
  // Below the top row, each cell asks for the kind with the largest need left. The first two take
  // Tas and bring its need to 0; the third finds nothing, gets -1 and keeps Tahta, so the four
  // wood end as two and two.
  a.SafeSeviyeOlustur();
  EXPECT_EQ(Kinds(a), (std::vector<std::vector<int>>{{0, 1, 1, 0}})) << "the top row keeps its wood";
  const std::string warning =
      "No positive difference found. Current block distribution may already be optimal, or there are more blocks than needed.";
  std::vector<std::string> lines;
  for (const eng::LogLine& l : log.Lines()) lines.push_back(std::string(eng::LevelName(l.level)) + " " + l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "info Current Distribution: { Tahta: 4 }",
                       "info Ideal Distribution: { Tahta: 2, Tas: 2 }",
                       "info Differences: { Tahta: -2, Tas: 2 }",
                       "info IDEALBLOCKTYPE index: 1",
                       "info IDEALBLOCKTYPE index: 1",
                       "warning " + warning,
                       "info IDEALBLOCKTYPE index: -1",
                   }));
}

TEST_F(LevelSynthesis, RebalancingReportsKindsWithoutAnIdealCount) {
  LevelScriptable a = TestAsset(dir.path(), 6, {});
  a.blokYogunlukEgrileri.resize(1);
  a.blokYogunlukEgrileri[0].second = Constant(1);
  a.BLOKLAR = Table2D<Texture>(1, 3, "Tas");
  // The empty cell counts as kind -1. Neither it nor Tas has a curve, so they have no ideal count;
  // each is logged as an error and the run goes on, filling the two lower cells with Tahta.
  a.BLOKLAR->at(0, 2) = "";
  a.SafeSeviyeOlustur();
  EXPECT_EQ(log.Find(eng::LogLevel::Error),
            (std::vector<std::string>{"Key 1 not found in differences dictionary.", "Key -1 not found in differences dictionary."}));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Current Distribution: { Tas: 2, -1: 1 }"));
  EXPECT_EQ(Kinds(a), (std::vector<std::vector<int>>{{1, 0, 0}}));
}

TEST(LevelRebalance, TheIdealKindIsTheLargestPositiveNeed) {
  eng::LogCapture log;
  // Kinds 3 and 5 need 2 each and the lower one wins. A need of 0 or less does not count, which
  // gives -1 and a warning, while null or empty input gives -1 and an error.
  const LevelScriptable::Counts needs = {{0, 1}, {3, 2}, {5, 2}};
  EXPECT_EQ(LevelScriptable::GetIdealBlockType(&needs), 3);
  const LevelScriptable::Counts none = {{0, 0}, {1, -2}};
  EXPECT_EQ(LevelScriptable::GetIdealBlockType(&none), -1);
  EXPECT_EQ(log.Find(eng::LogLevel::Warning).size(), 1u);
  const LevelScriptable::Counts empty;
  EXPECT_EQ(LevelScriptable::GetIdealBlockType(&empty), -1);
  EXPECT_EQ(LevelScriptable::GetIdealBlockType(nullptr), -1);
  EXPECT_EQ(log.Find(eng::LogLevel::Error),
            (std::vector<std::string>{"Differences dictionary is null or empty.", "Differences dictionary is null or empty."}));
  EXPECT_EQ(LevelScriptable::DictionaryToString({}), "{  }");
  EXPECT_EQ(LevelScriptable::DictionaryToString({{6, 2}, {12, -1}}), "{ HediyeKutusu: 2, 12: -1 }");
}

// --- Curve capture ---

TEST_F(LevelSynthesis, CaptureAddsEachKindsShareAsAKeyAtLevelOverUniqueLevels) {
  LevelScriptable a = TestAsset(dir.path(), 6, {1});
  a.blokYogunlukEgrileri.erase(a.blokYogunlukEgrileri.begin() + 2);  // Altin has no curve
  a.BLOKLAR = Table2D<Texture>(1, 4, "Tahta");
  a.BLOKLAR->at(0, 1) = "Tas";
  a.BLOKLAR->at(0, 2) = "Altin";
  a.seviyeNumarasi = 10;
  a.assetFile = dir / "LevelScriptable.json";
  a.EgrilereGoreSeviyeGuncelle();
  EXPECT_EQ(a.MevcutSeviyedeBlokOranlariniHesapla(), (std::vector<std::pair<int, float>>{{0, 0.5f}, {1, 0.25f}, {2, 0.25f}}));
  const eng::Curve& wood = a.blokYogunlukEgrileri[0].second;
  ASSERT_EQ(wood.keyCount(), 3);
  // 10 / 50 = 0.2 lies between the two keys of a constant curve, at 0 and 1, so the new key
  // becomes index 1.
  EXPECT_EQ(wood.key(1).time, 0.2f);
  EXPECT_EQ(wood.key(1).value, 0.5f);
  EXPECT_EQ(a.blokYogunlukEgrileri[1].second.key(1).value, 0.25f);
  EXPECT_EQ(a.blokYogunlukEgrileri[2].second.keyCount(), 2);  // Elmas: not in the table
  // The asset was written back with the new keys.
  const LevelScriptable saved = LevelScriptable::Load(dir / "LevelScriptable.json");
  EXPECT_EQ(saved.blokYogunlukEgrileri, a.blokYogunlukEgrileri);
  // Capturing again at the same time adds nothing.
  a.EgrilereGoreSeviyeGuncelle();
  EXPECT_EQ(a.blokYogunlukEgrileri[0].second.keyCount(), 3);
}

TEST_F(LevelSynthesis, RegeneratingAllLevelsWritesEveryFileAndKeepsEachFilesWidth) {
  LevelScriptable a = TestAsset(dir.path(), 6.5f, {1, 1});
  a.BenzersizSeviyeSayisi = 5;
  // File 3 is two columns wide and two rows high. Regenerating takes the width from the existing
  // file, so the rewritten one must keep 2 columns but grow to the 6 rows of the curve.
  WriteText(dir / "Seviye_3.json", "[[0,7],[0,7]]");
  a.TumSeviyeleriRegenerate(rng);
  for (int n = 1; n <= 5; ++n) {
    ASSERT_TRUE(std::filesystem::exists(dir / ("Seviye_" + std::to_string(n) + ".json"))) << n;
  }
  EXPECT_EQ(ReadText(dir / "Seviye_3.json").rfind("[[0,", 0), 0u);
  a.seviyeNumarasi = 3;
  a.BloklariYukle(rng);
  EXPECT_EQ(a.BLOKLAR->columns(), 2);
  EXPECT_EQ(a.BLOKLAR->rows(), 6);
  EXPECT_EQ(log.Find(eng::LogLevel::Info, "Dosya bulunamadı").size(), 4u);
}

}  // namespace
