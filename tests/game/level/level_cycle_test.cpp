// Levels past the unique ones: the cycle of tables they play and the factors that keep each
// round harder than the one before.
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

TEST(LevelCycle, EachRoundOfTheCycleMultipliesTheTablesFactorsByItsGrowth) {
  LevelScriptable a = Asset(50, 41);
  std::vector<float> damage(50), coins(50);
  for (int i = 0; i < 50; ++i) {
    damage[std::size_t(i)] = 1 + 0.5f * float(i);
    coins[std::size_t(i)] = 2;
  }
  a.damageScale = InfList<float>(InfList<float>::Mode::FarkaGore, damage);
  a.coinScale = InfList<float>(InfList<float>::Mode::FarkaGore, coins);
  a.cycleDamageGrowth = 3;
  a.cycleCoinGrowth = 1.5f;
  EXPECT_FLOAT_EQ(a.DamageScaleOf(1), 1);
  EXPECT_FLOAT_EQ(a.DamageScaleOf(50), 25.5f);
  EXPECT_FLOAT_EQ(a.DamageScaleOf(51), 21 * 3.0f);  // table 41, first round
  EXPECT_FLOAT_EQ(a.DamageScaleOf(61), 21 * 9.0f);  // table 41, second round
  EXPECT_FLOAT_EQ(a.CoinScaleOf(61), 2 * 2.25f);
  EXPECT_GT(a.DamageScaleOf(51), a.DamageScaleOf(41));
  // No curves: the authored numbers, also past the unique levels.
  EXPECT_FLOAT_EQ(Asset(50, 41).DamageScaleOf(77), 1);
}

TEST(LevelCycle, TheCycleAndTheFactorsAreReadFromTheAssetAndBadOnesRefused) {
  const nlohmann::json base = nlohmann::json::parse(LevelScriptable().ToJson().dump());
  nlohmann::json j = base;
  j["cycleFirstLevel"] = 21;
  j["damageScale"] = {{"additionMode", "OranaGore"}, {"list", {1.0, 2.0}}};
  j["cycleDamageGrowth"] = 4;
  const LevelScriptable a = LevelScriptable::FromJson(j, "LevelScriptable.json");
  EXPECT_EQ(a.cycleFirstLevel, 21);
  EXPECT_FLOAT_EQ(a.DamageScaleOf(3), 4);  // continued by ratio
  EXPECT_EQ(LevelScriptable::FromJson(a.ToJson(), "again").ToJson(), a.ToJson());

  for (const auto& [key, value] : {std::pair{"cycleFirstLevel", nlohmann::json(51)},
                                   std::pair{"damageScale", nlohmann::json{{"additionMode", "FarkaGore"}, {"list", {1.0, 0.0}}}},
                                   std::pair{"cycleCoinGrowth", nlohmann::json(-1)}}) {
    nlohmann::json bad = base;
    bad[key] = value;
    EXPECT_THROW(LevelScriptable::FromJson(bad, "LevelScriptable.json"), std::exception) << key;
  }
}

// With strength targets every column is scaled to its share of the level's target, whatever its
// mix, by the player's level number (so past the unique levels the target keeps rising while the
// tables cycle); the boss and the coins follow the average column.
TEST(LevelCycle, StrengthTargetsScaleEveryColumnToItsShareOfTheLevelsTarget) {
  LevelScriptable a = Asset(50, 41);
  a.BossLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {10, 20});
  a.HardLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {5, 15});
  a.strengthTargets = InfList<float>(InfList<float>::Mode::OranaGore, {100, 110});  // +10% a level
  a.hardStrengthFactor = 0.8f;
  a.bossStrengthFactor = 0.5f;
  a.coinsPerStrength = InfList<float>(InfList<float>::Mode::FarkaGore, {0.5f});
  const std::vector<double> columns = {10, 20, 40, 0};
  // Level 1, normal: one chest, each column deals 100.
  std::vector<float> s = a.ColumnDamageScalesFor(1, columns, 1);
  ASSERT_EQ(s.size(), columns.size());
  EXPECT_FLOAT_EQ(s[0], 10);
  EXPECT_FLOAT_EQ(s[1], 5);
  EXPECT_FLOAT_EQ(s[2], 2.5f);
  EXPECT_FLOAT_EQ(s[3], 1) << "a column that deals nothing has nothing to scale";
  EXPECT_FLOAT_EQ(a.DamageScaleFor(1, columns, 1), 100 / 17.5f);
  EXPECT_FLOAT_EQ(a.CoinScaleFor(1, a.DamageScaleFor(1, columns, 1)), 0.5f * 100 / 17.5f);
  // Level 5, hard: two chests share 0.8 of the target.
  const float hard = 100 * std::pow(1.1f, 4.0f) * 0.8f;
  EXPECT_NEAR(a.StrengthTargetOf(5), hard, 0.01);
  EXPECT_NEAR(a.ColumnDamageScalesFor(5, columns, 2)[0], hard / 2 / 10, 1e-3);
  // Level 10, boss: half the target.
  EXPECT_NEAR(a.StrengthTargetOf(10), 100 * std::pow(1.1f, 9.0f) * 0.5f, 0.01);
  // Level 51 plays table 41, a normal one, and is harder than level 50.
  EXPECT_EQ(a.TableOf(51), 41);
  EXPECT_GT(a.StrengthTargetOf(51), a.StrengthTargetOf(50));
  // Without targets the authored factors stay in charge.
  a.strengthTargets = InfList<float>();
  EXPECT_EQ(a.ColumnDamageScalesFor(51, columns, 1), std::vector<float>(columns.size(), a.DamageScaleOf(51)));
}

TEST(LevelCycle, StrengthTargetsAreReadFromTheAssetAndBadOnesRefused) {
  const nlohmann::json base = nlohmann::json::parse(LevelScriptable().ToJson().dump());
  nlohmann::json j = base;
  j["strengthTargets"] = {{"additionMode", "OranaGore"}, {"list", {5.0, 700.0}}};
  j["hardStrengthFactor"] = 0.75;
  j["bossStrengthFactor"] = 0.55;
  j["coinsPerStrength"] = {{"additionMode", "FarkaGore"}, {"list", {0.12}}};
  const LevelScriptable a = LevelScriptable::FromJson(j, "LevelScriptable.json");
  EXPECT_FLOAT_EQ(a.StrengthTargetOf(2), 700);
  EXPECT_FLOAT_EQ(a.hardStrengthFactor, 0.75f);
  EXPECT_EQ(LevelScriptable::FromJson(a.ToJson(), "again").ToJson(), a.ToJson());
  for (const auto& [key, value] :
       {std::pair{"strengthTargets", nlohmann::json{{"additionMode", "FarkaGore"}, {"list", {1.0, -2.0}}}},
        std::pair{"hardStrengthFactor", nlohmann::json(0)},
        std::pair{"coinsPerStrength", nlohmann::json{{"additionMode", "FarkaGore"}, {"list", {0.0}}}}}) {
    nlohmann::json bad = j;
    bad[key] = value;
    EXPECT_THROW(LevelScriptable::FromJson(bad, "LevelScriptable.json"), std::exception) << key;
  }
}

}  // namespace
