// The game's start-up, seen through the automation runner as a player's first launch would be.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {
// The order of the fields matters, since dir is computed from root. Declare an install before its
// runner, so that the runner is destroyed first and the folder is removed after it.
struct FreshInstall {
  eng::testing::TempDir root{"shavings-start"};
  std::filesystem::path dir = root / "data";  // not made yet, as on a first launch
};
json Ask(sim::Runner& r, const std::string& line) { return json::parse(r.HandleLine(line)); }
json State(sim::Runner& r) { return Ask(r, R"({"cmd":"state"})")["state"]; }
}  // namespace

TEST(StartUp, FirstLaunchIsLevelOneWithFiftyCoinsAndTheFirstSky) {
  FreshInstall install;
  sim::Runner runner({.dataDir = install.dir, .seed = 1, .data = nullptr, .scene = "MainScene"});
  // No frame is run first, so these values and labels must be ready as soon as the runner is
  // built.
  const json s = State(runner);
  EXPECT_EQ(s["level"], 1);
  EXPECT_EQ(s["coins"], 50);
  EXPECT_EQ(s["sky"], 0);
  EXPECT_EQ(s["phase"], "building");
  EXPECT_EQ(s["labels"]["MenuManager.LevelNoTXT"], "LEVEL 1");
  EXPECT_EQ(s["labels"]["MenuManager.CoinTXT"], "50");
}

// All cases share one runner and one store, so what a case writes stays for the next. The last
// case sets only Coin, and its level 1 comes from the "garbage" still held in LevelNo.
TEST(StartUp, TheStoredLevelChoosesTheSkyAndBadValuesReadAsDefaults) {
  FreshInstall install;
  sim::Runner runner({.dataDir = install.dir, .seed = 1, .data = nullptr, .scene = "MainScene"});
  struct Case {
    const char* set;
    int level, sky, coins;
  };
  // The levels 24 and 25 mark a boundary: the sky goes from 4 back to 0, and 26 stays at 0. Level
  // 0 reads as 1, and a value stored with the wrong type gives the default, as 12.5 does for the
  // coins.
  for (Case c : {Case{R"({"cmd":"set","key":"LevelNo","int":0})", 1, 0, 50},
                 Case{R"({"cmd":"set","key":"LevelNo","int":24})", 24, 4, 50},
                 Case{R"({"cmd":"set","key":"LevelNo","int":25})", 25, 0, 50},
                 Case{R"({"cmd":"set","key":"LevelNo","int":26})", 26, 0, 50},
                 Case{R"({"cmd":"set","key":"LevelNo","string":"garbage"})", 1, 0, 50},
                 Case{R"({"cmd":"set","key":"Coin","float":12.5})", 1, 0, 50}}) {
    ASSERT_TRUE(Ask(runner, c.set)["ok"].get<bool>());
    // The stored value is checked through a restart, because the test is about what start-up makes
    // of it.
    ASSERT_TRUE(Ask(runner, R"({"cmd":"restart"})")["ok"].get<bool>());
    const json s = State(runner);
    EXPECT_EQ(s["level"], c.level) << c.set;
    EXPECT_EQ(s["sky"], c.sky) << c.set;
    EXPECT_EQ(s["coins"], c.coins) << c.set;
    EXPECT_EQ(s["labels"]["MenuManager.LevelNoTXT"], "LEVEL " + std::to_string(c.level));
  }
}

TEST(StartUp, TheAnalyticsBecomeReadyOnTheirOwnAndSetTheTimeScale) {
  FreshInstall install;
  sim::Runner runner({.dataDir = install.dir, .seed = 1, .data = nullptr, .scene = "MainScene"});
  // The scale is set to 0 after the runner is built, so the 1.0 read below must have been set
  // during the second that follows.
  runner.engine().clock().SetTimeScale(0);  // a scene that waits for the publisher's SDK
  Ask(runner, R"({"cmd":"seconds","s":1})");
  EXPECT_EQ(State(runner)["time_scale"], 1.0);
}

TEST(StartUp, TheSettingsTogglesWorkThroughThePointerAndSilenceHaptics) {
  FreshInstall install;
  sim::Runner runner({.dataDir = install.dir, .seed = 1, .data = nullptr, .scene = "MainScene"});
  EXPECT_TRUE(Ask(runner, R"({"cmd":"ui","name":"Settings"})")["ok"].get<bool>());
  // The wait comes before the presses because the toggles are still growing when the settings
  // open.
  Ask(runner, R"({"cmd":"seconds","s":0.3})");  // the toggles grow in
  EXPECT_TRUE(Ask(runner, R"({"cmd":"ui","name":"Vibration"})")["ok"].get<bool>());
  EXPECT_TRUE(Ask(runner, R"({"cmd":"ui","name":"Sound"})")["ok"].get<bool>());
  const json store = Ask(runner, R"({"cmd":"store"})")["store"];
  // Each toggle was pressed once on a fresh install, and both entries must hold 1 in the store.
  EXPECT_EQ(store["Vibration"]["value"], 1);
  EXPECT_EQ(store["Mute"]["value"], 1);
  // A name that matches no control must be refused, which also shows that the ok answers above
  // mean something.
  EXPECT_FALSE(Ask(runner, R"({"cmd":"ui","name":"Nowhere"})")["ok"].get<bool>());
}

TEST(StartUp, EveryDemoSceneRunsInTheRunnerWithoutErrors) {
  for (const char* scene : {"SpiralDemo", "AutoShootDemo", "FinishDemo", "RunnerDemo", "SpawnerDemo", "ProjectorDemo", "tutorial"}) {
    // Each scene gets its own folder, so nothing saved by one demo changes how the next one
    // starts.
    FreshInstall install;
    sim::Runner runner({.dataDir = install.dir, .seed = 1, .data = nullptr, .scene = scene});
    // One drag: pressed at x 360, moved 140 to the right at the same height, held for two seconds,
    // then released. The last second lets the effects of the release show up in the log.
    Ask(runner, R"({"cmd":"pointer","action":"down","x":360,"y":400})");
    Ask(runner, R"({"cmd":"pointer","action":"move","x":500,"y":400})");
    Ask(runner, R"({"cmd":"seconds","s":2})");
    Ask(runner, R"({"cmd":"pointer","action":"up","x":500,"y":400})");
    Ask(runner, R"({"cmd":"seconds","s":1})");
    for (const json& line : State(runner)["log"])
      EXPECT_NE(line["level"], "error") << scene << ": " << line["text"];
  }
}

TEST(StartUp, TheSequencerReportsItsStepOnlyInItsOwnScene) {
  FreshInstall install;
  {
    // This runner lives in its own block, so it has ended before the demo opens the same folder.
    sim::Runner main({.dataDir = install.dir, .seed = 1, .data = nullptr, .scene = "MainScene"});
    const json t = State(main)["tutorial"];
    EXPECT_EQ(t["active"], true);  // the first-run guide runs on a fresh install
    // The guide is active and yet has no step, so a reader of the state must not take active to
    // mean that step is a number.
    EXPECT_TRUE(t["step"].is_null());
  }
  sim::Runner demo({.dataDir = install.dir, .seed = 1, .data = nullptr, .scene = "tutorial"});
  EXPECT_EQ(State(demo)["tutorial"]["step"], 0);
  EXPECT_TRUE(Ask(demo, R"({"cmd":"ui","name":"NextTutorial"})")["ok"].get<bool>());
  Ask(demo, R"({"cmd":"seconds","s":3})");
  // Only a lower limit is checked, so the sequencer may move on by more than one step within the
  // three seconds.
  EXPECT_GE(State(demo)["tutorial"]["step"].get<int>(), 1);
}
