// Levels past the unique ones: the cycle of tables they play and the factors that keep each
// round harder than the one before.
#include <gtest/gtest.h>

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

}  // namespace
