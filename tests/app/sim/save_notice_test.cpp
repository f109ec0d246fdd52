// What the player sees when the saved game is damaged or cannot be saved.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {

// Each call asks the runner again, so a json kept from before a frame or a wait does not follow
// the game.
json State(sim::Runner& r) { return json::parse(r.HandleLine(R"({"cmd":"state"})"))["state"]; }

TEST(SaveNotice, ADamagedSaveIsToldOnScreenOnceAndTheGameStartsFresh) {
  eng::testing::TempDir dir{"shavings-notice"};
  // The empty file has to exist before the runner is built on this folder; otherwise the test
  // would see an ordinary first launch.
  eng::testing::WriteBytes(dir / "save.db", "");  // a save cut to nothing
  sim::Runner runner({.dataDir = dir.path(), .seed = 1, .data = nullptr, .scene = "MainScene"});
  // Only the frame matters here: its answer is overwritten by the state on the next line.
  json s = json::parse(runner.HandleLine(R"({"cmd":"frames","n":1})"));
  s = State(runner);
  EXPECT_EQ(s["save_notices"], json::array({"damaged_copy_kept"}));
  EXPECT_EQ(s["labels"]["SaveNotice.message"], "Your saved game could not be read; a copy was kept");
  EXPECT_EQ(s["level"], 1);
  runner.HandleLine(R"({"cmd":"seconds","s":6})");
  // The label must be gone from the state altogether; one left with empty text would still fail.
  EXPECT_FALSE(State(runner)["labels"].contains("SaveNotice.message")) << "the message goes after a while";
}

TEST(SaveNotice, ASoundSaveShowsNoMessage) {
  eng::testing::TempDir dir{"shavings-notice"};
  { sim::Runner first({.dataDir = dir.path(), .seed = 1, .data = nullptr, .scene = "MainScene"}); }
  // The first runner's block has closed by now, so this one opens the folder that a finished
  // session left behind.
  sim::Runner runner({.dataDir = dir.path(), .seed = 1, .data = nullptr, .scene = "MainScene"});
  runner.HandleLine(R"({"cmd":"frames","n":1})");
  const json s = State(runner);
  EXPECT_EQ(s["save_notices"], json::array());
  EXPECT_FALSE(s["labels"].contains("SaveNotice.message"));
}

}  // namespace
