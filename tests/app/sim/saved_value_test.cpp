// Saved values edited by hand: each is checked as the game reads it, never overflows, and is
// named in a warning; what the player sees is a value play could have produced.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/store/sqlite_store.h"
#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {

constexpr int kTop = std::numeric_limits<int>::max();
constexpr int kBottom = std::numeric_limits<int>::min();

TEST(SavedValues, AnEditedValueReadsAsOnePlayCanProduceWithAWarningNamingItsKey) {
  const struct {
    const char* key;
    json saved;           // an int, or a string
    const char* field;    // in the runner's state
    json seen;            // what the player sees there (null: not looked at)
    const char* warning;  // part of the warning
  } cases[] = {
      {"LevelNo", kTop, "level", kTop, nullptr},  // the top play can reach: no warning
      {"LevelNo", -7, "level", 1, "\"LevelNo\" is -7, outside 1 to 2147483647; it reads as 1"},
      {"Coin", kBottom, "coins", 0, "\"Coin\" is -2147483648, outside 0 to 2147483647; it reads as 0"},
      {"Coin", "433", "coins", 50, "\"Coin\" is stored as text, not a whole number; it reads as 50"},
      {"ScrapersData", "0|0|-9|0|2147483647|", "board", json::array({0, 0, 0, 0, 10}),
       "\"ScrapersData\" holds 2147483647 in cell 4, outside -1 to 10; it reads as 10"},
      {"ScrapersData", "0|0|-9|0|1|", "board", json::array({0, 0, 0, 0, 1}), "holds -9 in cell 2, outside -1 to 10; it reads as 0"},
      {"INC_Levels0", kTop, "coins", nullptr, "\"INC_Levels0\" is 2147483647, outside 0 to"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.saved.dump());
    eng::testing::TempDir dir{"shavings-edited"};
    {
      auto store = eng::SqliteStore::Open(dir / "save.db").store;
      ASSERT_TRUE(store);
      if (c.saved.is_string()) {
        store->SetString(c.key, c.saved.get<std::string>());
      } else {
        store->SetInt(c.key, c.saved.get<int>());
      }
    }
    eng::LogCapture log;
    sim::Runner runner({.dataDir = dir.path(), .seed = 1, .data = nullptr, .scene = "MainScene"});
    runner.HandleLine(R"({"cmd":"frames","n":30})");
    const json state = json::parse(runner.HandleLine(R"({"cmd":"state"})"))["state"];
    if (!c.seen.is_null()) {
      EXPECT_EQ(state[c.field], c.seen);
    }
    if (c.warning) {
      EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, c.warning)) << c.warning;
    } else {
      EXPECT_TRUE(log.Find(eng::LogLevel::Warning, c.key).empty());
    }
    // The board plays on: a drop with what was read comes to an end.
    // (The first-run guide asks for a purchase and a merge before the first drop.)
    if (state["board"] != json::array({0, 0, 0, 0, 1})) continue;
    runner.HandleLine(R"({"cmd":"ui","name":"Buy"})");
    runner.HandleLine(R"({"cmd":"drag","from":4,"to":0})");
    const json drop = json::parse(runner.HandleLine(R"({"cmd":"ui","name":"Drop"})"));
    EXPECT_TRUE(drop["ok"].get<bool>()) << drop.dump();
    runner.HandleLine(R"({"cmd":"seconds","s":20})");
    const json after = json::parse(runner.HandleLine(R"({"cmd":"state"})"))["state"];
    EXPECT_GE(after["coins"].get<long long>(), 0);
  }
}

}  // namespace
