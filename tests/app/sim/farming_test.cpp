// The ways a player might farm coins, played through the automation runner as taps would: none
// of them earns what winning the level pays.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/game_manager.h"
#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {

json Ask(sim::Runner& r, const json& command) { return json::parse(r.HandleLine(command.dump())); }
json State(sim::Runner& r) { return Ask(r, {{"cmd", "state"}})["state"]; }
int Coins(sim::Runner& r) { return State(r)["coins"].get<int>(); }

// A level-`level` game with the first-run guide behind it and the board a fresh install has (one
// level-1 scraper).
void StartAt(sim::Runner& r, int level) {
  Ask(r, {{"cmd", "frames"}, {"n", 2}});
  Ask(r, {{"cmd", "set"}, {"key", "LevelNo"}, {"int", level}});
  Ask(r, {{"cmd", "set"}, {"key", "Tutorial"}, {"int", 0}});
  Ask(r, {{"cmd", "restart"}});
  Ask(r, {{"cmd", "frames"}, {"n", 2}});
}

void DropAndReturn(sim::Runner& r) {
  ASSERT_TRUE(Ask(r, {{"cmd", "ui"}, {"name", "Drop"}})["ok"].get<bool>());
  ASSERT_TRUE(Ask(r, {{"cmd", "until"}, {"phase", "returning"}, {"max_s", 120}})["ok"].get<bool>());
  ASSERT_TRUE(Ask(r, {{"cmd", "until"}, {"phase", "building"}, {"max_s", 10}})["ok"].get<bool>());
  Ask(r, {{"cmd", "seconds"}, {"s", 1}});
}

TEST(Farming, FailingOnPurposeEarnsLessThanTheLevelsChestsWhateverTheLevel) {
  for (const int level : {6, 30, 120}) {
    eng::testing::TempDir root{"shavings-farming"};
    sim::Runner runner({.dataDir = root / "data", .seed = 1, .data = nullptr, .scene = "MainScene"});
    StartAt(runner, level);
    const double chests = GameManager::Ins()->ChestCoinsOfLevel();
    const int before = Coins(runner);
    for (int drop = 0; drop < 10; ++drop) DropAndReturn(runner);
    EXPECT_LT(Coins(runner) - before, chests) << "level " << level;
    EXPECT_EQ(State(runner)["level"], level);
  }
}

TEST(Farming, QuittingInTheMiddleOfADropKeepsNoCoinOfIt) {
  eng::testing::TempDir root{"shavings-farming-quit"};
  sim::Runner runner({.dataDir = root / "data", .seed = 1, .data = nullptr, .scene = "MainScene"});
  StartAt(runner, 2);
  Ask(runner, {{"cmd", "ui"}, {"name", "Buy"}});  // a second column, so coins come in while the drop goes on
  const int before = Coins(runner);
  bool paid = false;
  for (int cycle = 0; cycle < 3; ++cycle) {
    ASSERT_TRUE(Ask(runner, {{"cmd", "ui"}, {"name", "Drop"}})["ok"].get<bool>());
    for (int f = 0; f < 600 && State(runner)["phase"] == "dropping"; f += 5) {
      Ask(runner, {{"cmd", "frames"}, {"n", 5}});
      if (Coins(runner) > before) {
        paid = true;
        break;
      }
    }
    ASSERT_EQ(State(runner)["phase"], "dropping") << "the drop is still under way when the game closes";
    Ask(runner, {{"cmd", "restart"}});
    Ask(runner, {{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(Coins(runner), before) << "cycle " << cycle;
  }
  EXPECT_TRUE(paid) << "a block paid during the drop, so there was something to take back";
}

}  // namespace
