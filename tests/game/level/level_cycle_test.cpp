// Levels past the unique ones: the cycle of tables they play, and the per-level factors that keep
// each round harder than the one before.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "game/level/level_scriptable.h"

namespace {

LevelScriptable Asset(int unique, int cycleFirst) {
  LevelScriptable a;
  a.BenzersizSeviyeSayisi = unique;
  a.cycleFirstLevel = cycleFirst;
  return a;
}

TEST(LevelCycle, PastTheUniqueLevelsTheCycleOfTablesIsPlayedAgainInTurn) {
  const LevelScriptable a = Asset(50, 41);  // a cycle of ten tables
  struct Case {
    int level, table;
  };
  for (const Case c : {Case{1, 1}, Case{50, 50}, Case{51, 41}, Case{60, 50}, Case{61, 41}, Case{75, 45},
                       Case{2000000000, 41 + (2000000000 - 51) % 10}})
    EXPECT_EQ(a.TableOf(c.level), c.table) << c.level;
  // Without a cycle every later level plays the last table.
  EXPECT_EQ(Asset(50, 0).TableOf(73), 50);
  EXPECT_EQ(Asset(50, 0).TableOf(50), 50);
}

// One factor per level by the player's level number, continued past the authored entries, so
// later rounds of the cycle go on rising while their tables repeat; the type's factor on top.
TEST(LevelCycle, EveryLevelHasOneDifficultyAndOneCoinFactorByItsNumber) {
  LevelScriptable a = Asset(50, 41);
  a.BossLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {10, 20});
  a.HardLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {5, 15});
  a.difficulty = InfList<float>(InfList<float>::Mode::OranaGore, {100, 110});  // +10% a level
  a.coinFactors = InfList<float>(InfList<float>::Mode::FarkaGore, {2, 3});
  a.hardDifficultyFactor = 1.5f;
  a.bossDifficultyFactor = 2;
  struct Case {
    int level;
    double difficulty, coins;
  } cases[] = {
      {1, 100, 2},
      {4, 100 * std::pow(1.1, 3), 5},
      {5, 100 * std::pow(1.1, 4) * 1.5, 6},    // hard
      {10, 100 * std::pow(1.1, 9) * 2, 11},    // boss
      {55, 100 * std::pow(1.1, 54) * 1.5, 56},  // table 45 = 5 + 40 is not hard: only 5 and 15 are listed
  };
  cases[4].difficulty = 100 * std::pow(1.1, 54);
  for (const Case& c : cases) {
    const economy::LevelFactors f = a.FactorsOf(c.level);
    EXPECT_NEAR(f.difficulty, c.difficulty, 1e-3 * c.difficulty) << c.level;
    EXPECT_NEAR(f.coins, c.coins, 1e-4) << c.level;
  }
  EXPECT_GT(a.FactorsOf(51).difficulty, a.FactorsOf(50).difficulty) << "the cycle's round is harder than the last";
  // Without curves the authored numbers stay, also past the unique levels.
  EXPECT_DOUBLE_EQ(Asset(50, 41).FactorsOf(77).difficulty, 1);
  EXPECT_DOUBLE_EQ(Asset(50, 41).FactorsOf(77).coins, 1);
  // Far levels saturate, never overflow.
  EXPECT_TRUE(std::isfinite(a.FactorsOf(2000000000).difficulty));
}

TEST(LevelCycle, TheCycleAndTheEconomyAreReadFromTheAssetAndBadOnesRefused) {
  const nlohmann::json base = nlohmann::json::parse(LevelScriptable().ToJson().dump());
  nlohmann::json j = base;
  j["cycleFirstLevel"] = 21;
  j["difficulty"] = {{"additionMode", "OranaGore"}, {"list", {1.0, 2.0}}};
  j["coinFactors"] = {{"additionMode", "FarkaGore"}, {"list", {0.5}}};
  j["hardDifficultyFactor"] = 1.25;
  j["failedDropConsolation"] = 0.2;
  j["consolationDecay"] = 0.5;
  const LevelScriptable a = LevelScriptable::FromJson(j, "LevelScriptable.json");
  EXPECT_EQ(a.cycleFirstLevel, 21);
  EXPECT_DOUBLE_EQ(a.FactorsOf(3).difficulty, 4);  // continued by ratio
  EXPECT_FLOAT_EQ(a.Consolation().share, 0.2f);
  EXPECT_EQ(LevelScriptable::FromJson(a.ToJson(), "again").ToJson(), a.ToJson());

  for (const auto& [key, value] :
       {std::pair{"cycleFirstLevel", nlohmann::json(51)},
        std::pair{"difficulty", nlohmann::json{{"additionMode", "FarkaGore"}, {"list", {1.0, 0.0}}}},
        std::pair{"coinFactors", nlohmann::json{{"additionMode", "FarkaGore"}, {"list", {-1.0}}}},
        std::pair{"hardDifficultyFactor", nlohmann::json(0)}, std::pair{"failedDropConsolation", nlohmann::json(1.5)},
        std::pair{"strengthTargets", nlohmann::json{{"additionMode", "FarkaGore"}, {"list", {1.0}}}}}) {
    nlohmann::json bad = j;
    bad[key] = value;
    EXPECT_THROW(LevelScriptable::FromJson(bad, "LevelScriptable.json"), std::exception) << key;
  }
}

}  // namespace
