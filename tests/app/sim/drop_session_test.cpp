// A scripted session through the automation protocol: level 1 from a first launch to a win and
// into level 2, a failing drop on a harder level back to building, and the same script giving
// the same states.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {
json Ask(sim::Runner& r, const std::string& line) { return json::parse(r.HandleLine(line)); }
json State(sim::Runner& r) { return Ask(r, R"({"cmd":"state"})")["state"]; }

// Plays the session, asserting along the way, and answers the state after every step.
std::vector<json> Play(const char* folder) {
  eng::testing::TempDir root{folder};
  sim::Runner r({.dataDir = root / "data", .seed = 7, .data = nullptr, .scene = "MainScene"});
  std::vector<json> states;
  auto step = [&](const std::string& line) {
    const json answer = Ask(r, line);
    EXPECT_TRUE(answer["ok"].get<bool>()) << line << " -> " << answer.dump();
    states.push_back(State(r));
    return states.back();
  };
  step(R"({"cmd":"frames","n":1})");
  step(R"({"cmd":"ui","name":"Buy"})");
  json s = step(R"({"cmd":"drag","from":4,"to":0})");  // the merge: a level-2 scraper over column 0
  EXPECT_EQ(s["board"], json::array({2, 0, 0, 0, 0}));
  EXPECT_EQ(s["phase"], "building");
  EXPECT_EQ(s["camera"]["y"].get<float>(), states[0]["camera"]["y"].get<float>());

  s = step(R"({"cmd":"ui","name":"Drop"})");
  EXPECT_EQ(s["phase"], "dropping");
  EXPECT_EQ(s["columns"][0]["pile"], json::array({2}));
  for (int c = 1; c < 5; ++c) EXPECT_TRUE(s["columns"][c]["ended"].get<bool>()) << c;  // nothing to drop
  s = step(R"({"cmd":"until","phase":"won","max_s":60})");
  EXPECT_TRUE(s["columns"][0]["ended"].get<bool>());
  EXPECT_LT(s["camera"]["y"].get<float>(), states[0]["camera"]["y"].get<float>()) << "the camera followed";
  EXPECT_GT(s["coins"].get<int>(), states[2]["coins"].get<int>()) << "five wood blocks paid";
  step(R"({"cmd":"seconds","s":3})");
  step(R"({"cmd":"ui","name":"Next"})");
  s = step(R"({"cmd":"seconds","s":1})");
  EXPECT_EQ(s["level"], 2);
  EXPECT_EQ(s["phase"], "building");

  // A later, harder level with one level-1 scraper: it is worn down and the drop fails back to
  // building with the pre-drop board.
  step(R"({"cmd":"set","key":"LevelNo","int":20})");
  step(R"({"cmd":"set","key":"ScrapersData","string":"1|0|0|0|0|"})");
  step(R"({"cmd":"restart"})");
  s = step(R"({"cmd":"frames","n":1})");
  const json moved = s["board"];  // level 20's board has more rows; the saved entries fill its first cells
  EXPECT_EQ(moved[0], 1);
  const json boardView = s["camera"];  // the rows added by level raise the camera
  s = step(R"({"cmd":"ui","name":"Drop"})");
  s = step(R"({"cmd":"until","phase":"returning","max_s":30})");
  EXPECT_EQ(s["level"], 20);
  s = step(R"({"cmd":"until","phase":"building","max_s":2})");
  EXPECT_EQ(s["board"], moved) << "the pre-drop board";
  for (const json& column : s["columns"])
    for (const json& block : column["blocks"]) EXPECT_TRUE(block["active"].get<bool>());
  s = step(R"({"cmd":"seconds","s":1})");
  EXPECT_EQ(s["camera"], boardView) << "back on the board view";
  return states;
}

TEST(SimRunnerDrop, LevelOneIsWonIntoLevelTwoAndAFailedDropReturnsToBuildingTheSameEveryTime) {
  const std::vector<json> first = Play("shavings-sim-drop-a");
  const std::vector<json> second = Play("shavings-sim-drop-b");
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "after step " << i;
}

}  // namespace
