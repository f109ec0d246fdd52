// The columns as the automation runner reports them: the spawned blocks of each column, the level
// type, and the R development key through the protocol.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/level_generator.h"
#include "game/scrape/block.h"
#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {
json Ask(sim::Runner& r, const std::string& line) { return json::parse(r.HandleLine(line)); }
json State(sim::Runner& r) { return Ask(r, R"({"cmd":"state"})")["state"]; }
}  // namespace

TEST(SimRunnerColumns, TheStateListsEveryColumnsBlocksFromTheTop) {
  eng::testing::TempDir root{"shavings-sim-columns"};
  sim::Runner runner({.dataDir = root / "data", .seed = 1, .data = nullptr, .scene = "MainScene"});
  json s = State(runner);
  EXPECT_EQ(s["level_type"], "Normal");
  ASSERT_EQ(s["columns"].size(), 5u);
  json column = json::array();
  // Each block with what it deals at this level (the level's factor on its kind's damage).
  for (const char* kind : {"Tahta", "Tahta", "Tahta", "Tahta", "Tahta", "Sandik"})
    column.push_back({{"type", kind}, {"active", true}, {"damage", std::string(kind) == "Tahta" ? 1 : 0}});
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(s["columns"][c], (json{{"blocks", column}, {"pile", json::array()}, {"ended", false}})) << c;

  // A boss level: the boss row sits above the chests.
  ASSERT_TRUE(Ask(runner, R"({"cmd":"set","key":"LevelNo","int":10})")["ok"].get<bool>());
  ASSERT_TRUE(Ask(runner, R"({"cmd":"restart"})")["ok"].get<bool>());
  s = State(runner);
  EXPECT_EQ(s["level_type"], "Boss");
  const json& blocks = s["columns"][0]["blocks"];
  ASSERT_GE(blocks.size(), 3u);
  EXPECT_EQ(blocks[blocks.size() - 2]["type"], "Boss");
  EXPECT_EQ(blocks[blocks.size() - 1]["type"], "Sandik");
}

TEST(SimRunnerColumns, TheRKeyRespawnsAClosedBlock) {
  eng::testing::TempDir root{"shavings-sim-columns"};
  sim::Runner runner({.dataDir = root / "data", .seed = 1, .data = nullptr, .scene = "MainScene", .developmentKeys = true});
  LevelGenerator::Ins()->stunScrapeControllers.at(1)->gameObject().child(2).RequireComponent<Block>().CloseBlock();
  EXPECT_EQ(State(runner)["columns"][1]["blocks"][2]["active"], false);
  ASSERT_TRUE(Ask(runner, R"({"cmd":"key","key":"R"})")["ok"].get<bool>());
  EXPECT_EQ(State(runner)["columns"][1]["blocks"][2]["active"], true);
}
