// The menus through the automation protocol: every MenuManager label in the state, and the win
// and fail screens' controls pressed through the real pointer, each ending in a scene reload.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/level_system.h"
#include "game/ui/menu_manager.h"
#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {
json Ask(sim::Runner& r, const std::string& line) { return json::parse(r.HandleLine(line)); }
json State(sim::Runner& r) { return Ask(r, R"({"cmd":"state"})")["state"]; }
bool Ok(sim::Runner& r, const std::string& line) { return Ask(r, line)["ok"].get<bool>(); }

// The runner's options use the folder, and members are built in the order they are declared, so
// the folder has to come first.
struct Session {
  eng::testing::TempDir root{"shavings-sim-menus"};
  sim::Runner runner{{.dataDir = root / "data", .seed = 1, .data = nullptr, .scene = "MainScene"}};
};
}  // namespace

TEST(SimRunnerMenus, TheStateCarriesEveryMenuLabelWithTheCoinsReformatted) {
  Session s;
  sim::Runner& r = s.runner;
  // An amount in the thousands shows the shortened form: 5000 / 1000 with two decimals gives
  // 5.00K. One of the two coin labels adds the dollar sign.
  ASSERT_TRUE(Ok(r, R"({"cmd":"set","key":"Coin","int":5000})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"restart"})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":1})"));
  const json labels = State(r)["labels"];
  EXPECT_EQ(labels["MenuManager.CoinTXT"], "$5.00K");
  EXPECT_EQ(labels["MenuManager.CoinTXTyeni"], "5.00K");
  EXPECT_EQ(labels["MenuManager.LevelNoTXT"], "LEVEL 1");
  EXPECT_EQ(labels["MenuManager.levelCompletedTXT"], "LEVEL 1\nCOMPLETED!");
  for (const char* field : {"levelGoalCount", "rewardScraperCount", "rewardGiftCount", "rewardCoinCount"})
    EXPECT_TRUE(labels.contains(std::string("MenuManager.") + field)) << field;
}

TEST(SimRunnerMenus, AWinShowsTheRewardsAndNextLoadsTheNextLevelWithTheCoinsCredited) {
  Session s;
  sim::Runner& r = s.runner;
  ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":1})"));
  // Ends the level directly, without playing a drop, so that the coins of the win are a known 200.
  LevelSystem::Ins()->CompleteLvl(200, 0, 0, 1);  // what the drop's win hands over
  EXPECT_FALSE(Ok(r, R"({"cmd":"ui","name":"Next"})")) << "the win screen opens a second later";
  // Long enough for the win screen to open, one second after the win, and for its control to
  // become pressable.
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":3})"));
  json st = State(r);
  // A first launch starts with 50 coins, so 50 + 200 = 250. The amount is already credited here,
  // before Next is pressed, and must not be added again by the reload.
  EXPECT_EQ(st["coins"], 250);
  EXPECT_EQ(st["labels"]["MenuManager.rewardCoinCount"], "200");

  // The reference does not keep the menu alive. When Alive() turns false after the press, the old
  // scene's object is really gone, which new label texts alone would not prove.
  const eng::Ref<MenuManager> before(*MenuManager::Ins());
  json press = Ask(r, R"({"cmd":"ui","name":"Next"})");
  ASSERT_TRUE(press["ok"].get<bool>()) << press.dump();
  EXPECT_TRUE(press["interactable"].get<bool>());
  // The first press has been taken but the scene is still the old one. A second press accepted
  // here could advance the level twice.
  EXPECT_FALSE(Ok(r, R"({"cmd":"ui","name":"Next"})")) << "one press only: the runner refuses a second";
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":0.5})"));
  EXPECT_FALSE(before.Alive()) << "the scene was reloaded";
  st = State(r);
  EXPECT_EQ(st["level"], 2);
  EXPECT_EQ(st["coins"], 250);
  EXPECT_EQ(st["labels"]["MenuManager.LevelNoTXT"], "LEVEL 2");
  EXPECT_EQ(st["labels"]["MenuManager.CoinTXT"], "$250");
  // The level is checked in the save too, so a relaunch would also begin at level 2.
  EXPECT_EQ(Ask(r, R"({"cmd":"store"})")["store"]["LevelNo"]["value"], 2);
  EXPECT_FALSE(Ok(r, R"({"cmd":"ui","name":"Next"})")) << "the new level starts without its win screen";
}

TEST(SimRunnerMenus, RetryOnTheFailScreenReloadsTheSameLevel) {
  Session s;
  sim::Runner& r = s.runner;
  ASSERT_TRUE(Ok(r, R"({"cmd":"set","key":"LevelNo","int":3})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"restart"})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":1})"));
  // Fails the level directly; the wait after it gives the fail screen time to open before Retry is
  // pressed.
  LevelSystem::Ins()->FailLevel();
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":2.5})"));
  const eng::Ref<MenuManager> before(*MenuManager::Ins());
  json press = Ask(r, R"({"cmd":"ui","name":"Retry"})");
  ASSERT_TRUE(press["ok"].get<bool>()) << press.dump();
  EXPECT_TRUE(press["interactable"].get<bool>());
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":0.5})"));
  EXPECT_FALSE(before.Alive()) << "the scene was reloaded";
  const json st = State(r);
  // Retry must keep the level number at 3, where Next would have raised it.
  EXPECT_EQ(st["level"], 3);
  EXPECT_EQ(st["labels"]["MenuManager.LevelNoTXT"], "LEVEL 3");
  // The log is searched to the end of the session, so an error raised by the failure or by the
  // reload fails the test even when the labels are right.
  for (const json& line : st["log"]) EXPECT_NE(line["level"], "error") << line["text"];
}
