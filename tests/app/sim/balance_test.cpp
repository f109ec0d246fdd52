// The balance targets, played by the bot through the real game from a fresh install (one seed,
// levels 1-50): a tuning change that breaks the difficulty curve fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bot.h"
#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {

// The size checks in the two full-report tests compare against this number, so a run that stops
// early cannot pass on the levels it did finish.
constexpr int kLevels = 50;
constexpr std::uint64_t kSeed = 1;

// The report is returned by value and outlives the runner and its folder. The folder is declared
// first, so it is destroyed last, after the runner that saves into it.
json Play(sim::BotStrategy strategy, const char* folder) {
  eng::testing::TempDir root{folder};
  sim::Runner runner({.dataDir = root / "data", .seed = kSeed, .data = nullptr, .scene = "MainScene"});
  return sim::Bot(runner, {.strategy = strategy, .levels = kLevels}).Play(kSeed);
}

// Works on its own copy because it sorts. An odd count gives the middle value, an even one the
// mean of the middle two: {2, 3} gives 5 / 2.0 = 2.5. An empty list gives 0, which fails the lower
// bounds below.
double Median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

struct Figures {
  std::vector<int> drops;      // by level, from 1
  std::vector<int> fromFour;   // levels 4 on
  std::vector<int> bosses;
  long long upgradesAndMarket = 0;
};

Figures Read(const json& report) {
  Figures f;
  for (const json& l : report["levels"]) {
    const int level = l["level"], drops = l["drops"];
    f.drops.push_back(drops);
    // Levels 1 to 3 stay out, as they must be won in one drop and would pull this median down.
    if (level >= 4) f.fromFour.push_back(drops);
    if (l["type"] == "Boss") f.bosses.push_back(drops);
    f.upgradesAndMarket += l["upgrade_spend"].get<long long>() + l["market_spend"].get<long long>();
  }
  return f;
}

// The function-local static plays the 50 levels on the first call; later calls in the same process
// reuse that report.
const json& CarefulReport() {
  static const json report = Play(sim::BotStrategy::Careful, "shavings-balance-careful");
  return report;
}

TEST(Balance, TheCarefulPlayerWinsTheFirstLevelsAtOnceBossesInThreeToFiveAndNoLevelTakesMoreThanEight) {
  const json& report = CarefulReport();
  // These two checks are fatal because the lines after them index the drops by level and would
  // read past the end of a short report.
  ASSERT_TRUE(report["completed"].get<bool>()) << report.value("error", std::string());
  ASSERT_EQ(report["levels"].size(), std::size_t(kLevels));
  const Figures f = Read(report);
  for (int level = 1; level <= 3; ++level) EXPECT_EQ(f.drops[std::size_t(level - 1)], 1) << "level " << level;
  for (std::size_t i = 0; i < f.drops.size(); ++i) EXPECT_LE(f.drops[i], 8) << "level " << i + 1;
  // The median lets a single boss level fall outside 3 to 5, while the cap of 8 above holds for
  // all levels.
  const double bossMedian = Median(f.bosses);
  EXPECT_GE(bossMedian, 3) << "boss levels";
  EXPECT_LE(bossMedian, 5) << "boss levels";
  EXPECT_GT(f.upgradesAndMarket, 0) << "coins found no use beyond scrapers";
  for (const json& l : report["levels"]) EXPECT_LE(l["highest_scraper"].get<int>(), 10) << l["level"];
}

// The first drop of a level mostly falls short and its payout buys the way through.
TEST(Balance, TheCarefulPlayerNeedsAMedianOfTwoToThreeDropsFromLevelFour) {
  const Figures f = Read(CarefulReport());
  const double median = Median(f.fromFour);
  EXPECT_GE(median, 2);
  EXPECT_LE(median, 3);
}

const json& NaiveReport() {
  static const json report = Play(sim::BotStrategy::Naive, "shavings-balance-naive");
  return report;
}

TEST(Balance, TheNaivePlayerWinsEveryLevelWithinFifteenDrops) {
  const json& report = NaiveReport();
  ASSERT_TRUE(report["completed"].get<bool>()) << report.value("error", std::string());
  ASSERT_EQ(report["levels"].size(), std::size_t(kLevels));
  // The naive player has a ceiling per level and no median target.
  for (const json& l : report["levels"]) EXPECT_LE(l["drops"].get<int>(), 15) << "level " << l["level"];
}

}  // namespace
