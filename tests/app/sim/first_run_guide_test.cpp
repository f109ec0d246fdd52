// The first-run guide through the automation protocol: the state's "tutorial" field, the hidden
// Drop control, the end at the first merge, and real restarts on the same save folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {
json Ask(sim::Runner& r, const std::string& line) { return json::parse(r.HandleLine(line)); }
json State(sim::Runner& r) { return Ask(r, R"({"cmd":"state"})")["state"]; }
bool Ok(sim::Runner& r, const std::string& line) { return Ask(r, line)["ok"].get<bool>(); }
// In MainScene the step sequencer is absent, so its step is null.
json Guide(bool active, bool handVisible) {
  // The tests compare the whole object, so a missing or extra field in the state fails as well as
  // a wrong value.
  return {{"active", active}, {"hand_visible", handVisible}, {"step", nullptr}};
}

// The folder is declared before the runner, so it exists when the runner starts and is destroyed
// after it. Restart keeps the same runner object, so a reference taken before it stays valid.
struct Install {
  eng::testing::TempDir root{"shavings-sim-guide"};
  sim::Runner runner{sim::Options{.dataDir = root / "data", .seed = 1, .data = nullptr, .scene = "MainScene"}};
  sim::Runner& Restart() {
    EXPECT_TRUE(Ok(runner, R"({"cmd":"restart"})"));
    EXPECT_TRUE(Ok(runner, R"({"cmd":"frames","n":1})"));
    return runner;
  }
};
}  // namespace

TEST(SimRunnerGuide, FirstLaunchBuyAndMergeEndTheGuideAndARestartKeepsItOff) {
  Install install;
  sim::Runner& r = install.runner;
  ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":1})"));
  json s = State(r);
  EXPECT_EQ(s["board"], json::array({0, 0, 0, 0, 1}));
  EXPECT_EQ(s["tutorial"], Guide(true, true)) << "the hand on Buy";
  EXPECT_EQ(s["drop_visible"], false);
  EXPECT_EQ(Ask(r, R"({"cmd":"ui","name":"Drop"})")["error"], "no control named \"Drop\" is on screen");

  ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Buy"})"));
  s = State(r);
  EXPECT_EQ(s["board"], json::array({1, 0, 0, 0, 1}));
  EXPECT_EQ(s["tutorial"], Guide(true, true));
  EXPECT_EQ(s["drop_visible"], false);
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":3})"));
  EXPECT_EQ(State(r)["tutorial"], Guide(true, true));

  ASSERT_TRUE(Ok(r, R"({"cmd":"drag","from":4,"to":0})"));
  s = State(r);
  EXPECT_EQ(s["board"], json::array({2, 0, 0, 0, 0}));
  EXPECT_EQ(s["tutorial"], Guide(false, true)) << "the hand on Drop";
  EXPECT_EQ(s["drop_visible"], true);
  EXPECT_EQ(Ask(r, R"({"cmd":"store"})")["store"]["Tutorial"], (json{{"type", "int"}, {"value", 0}}));

  // A real restart on the same save folder: the guide stays off and Drop stays shown.
  install.Restart();
  s = State(r);
  EXPECT_EQ(s["board"], json::array({2, 0, 0, 0, 0}));
  EXPECT_EQ(s["tutorial"], Guide(false, false));
  EXPECT_EQ(s["drop_visible"], true);
  ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Buy"})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Buy"})"));
  EXPECT_EQ(State(r)["tutorial"], Guide(false, false));
}

TEST(SimRunnerGuide, ARestartDuringTheGuideShowsTheHandOnceTheBossBannerHasGoneAndTheTrashStaysShut) {
  Install install;
  sim::Runner& r = install.runner;
  ASSERT_TRUE(Ok(r, R"({"cmd":"set","key":"LevelNo","int":10})"));  // the trash is open from here
  install.Restart();
  ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Buy"})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":1.3})"));  // the hand waits for the banner
  ASSERT_EQ(State(r)["tutorial"], Guide(true, true));

  install.Restart();  // two scrapers, no merge yet
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":1.3})"));
  json s = State(r);
  EXPECT_EQ(s["tutorial"], Guide(true, true));
  EXPECT_EQ(s["drop_visible"], false);
  EXPECT_EQ(s["trash_active"], true);
  const int coins = s["coins"];
  ASSERT_TRUE(Ok(r, R"({"cmd":"drag","from":0,"to":"trash"})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":0.5})"));
  s = State(r);
  EXPECT_EQ(s["coins"], coins);
  EXPECT_EQ(s["board"][0], 1);  // glided home, not sold
  EXPECT_EQ(s["board"][4], 1);
  EXPECT_EQ(s["haptics"], json::array());
  EXPECT_EQ(s["tutorial"], Guide(true, true));
}

// Both 0 and -1 keep the guide off, but they are different saved values: here a merge must leave
// -1 as it is and not overwrite it with the 0 that marks a finished guide.
TEST(SimRunnerGuide, AStoredMinusOneLeavesTheGuideInactive) {
  Install install;
  sim::Runner& r = install.runner;
  ASSERT_TRUE(Ok(r, R"({"cmd":"set","key":"Tutorial","int":-1})"));
  install.Restart();
  EXPECT_EQ(State(r)["tutorial"], Guide(false, false));
  EXPECT_EQ(State(r)["drop_visible"], true);
  ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Buy"})"));
  EXPECT_EQ(State(r)["tutorial"], Guide(false, false));
  ASSERT_TRUE(Ok(r, R"({"cmd":"drag","from":4,"to":0})"));
  EXPECT_EQ(Ask(r, R"({"cmd":"store"})")["store"]["Tutorial"]["value"], -1);
}
