// The board through the automation protocol: its state fields, and tap, drag and the two
// spending controls, all through the real pointer path.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/scene/game_data.h"
#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {
using eng::testing::TempDir;
// HandleLine answers with one line of JSON text. A reply that is not JSON makes json::parse throw,
// which fails the test at that call.
json Ask(sim::Runner& r, const std::string& line) { return json::parse(r.HandleLine(line)); }
json State(sim::Runner& r) { return Ask(r, R"({"cmd":"state"})")["state"]; }
// An answer without a boolean "ok" makes get<bool> throw instead of counting as false, so a
// malformed reply cannot pass for a refusal.
bool Ok(sim::Runner& r, const std::string& line) { return Ask(r, line)["ok"].get<bool>(); }

// The members' order matters: they are destroyed in reverse, so the runner goes before the
// temporary directory its data lives in.
struct Install {
  TempDir root{"shavings-sim-board"};
  std::unique_ptr<sim::Runner> runner;
  // A relaunch on a saved game written through the protocol.
  sim::Runner& Launch(const std::vector<std::string>& sets = {}) {
    // The fixed seed keeps a test's random draws the same from run to run.
    runner = std::make_unique<sim::Runner>(
        sim::Options{.dataDir = root / "data", .seed = 1, .data = nullptr, .scene = "MainScene"});
    // The sets reach the store of a game that has already started, so the restart is what makes it
    // build its board and prices from them. With no sets the game stays in its first launch.
    if (!sets.empty()) {
      for (const std::string& s : sets) EXPECT_TRUE(Ok(*runner, s)) << s;
      EXPECT_TRUE(Ok(*runner, R"({"cmd":"restart"})"));
    }
    EXPECT_TRUE(Ok(*runner, R"({"cmd":"frames","n":1})"));
    return *runner;
  }
};
}  // namespace

TEST(StartUpBoard, FirstLaunchSavesTheBoardWithOneLevelOneScraperOnTheFifthCell) {
  Install install;
  sim::Runner& r = install.Launch();
  // The saved form is one number per cell, each followed by a bar, the last one included: index 4
  // holds the only 1.
  EXPECT_EQ(Ask(r, R"({"cmd":"store"})")["store"]["ScrapersData"]["value"], "0|0|0|0|1|");
  const json s = State(r);
  EXPECT_EQ(s["board"], json::array({0, 0, 0, 0, 1}));
  EXPECT_EQ(s["buy"], (json{{"tier", 0}, {"counter", 0}, {"target", 3}, {"price", 10}, {"gray", false}, {"places", 1}, {"health", 10}}));
  EXPECT_EQ(s["automerge"], (json{{"left", 0}, {"size", 5}, {"price", 25}, {"packs", 0}, {"gray", false}}));
  EXPECT_EQ(s["drop_visible"], false);  // the first-run guide holds Drop back until the first merge
  EXPECT_EQ(s["trash_active"], false);
  EXPECT_EQ(s["labels"]["BuyButton.tmpPrice"], "10");
  EXPECT_EQ(s["labels"]["BuyButton.tmpCounter"], "0/3");
  EXPECT_EQ(s["labels"]["AutoMerge.tmpCounter"], "0/5");
}

TEST(SimRunnerBoard, BuyDragMergeAndAutoMergeWorkThroughThePointer) {
  Install install;
  sim::Runner& r = install.Launch({R"({"cmd":"set","key":"Coin","int":100})"});
  // Asking for "ui" also presses the button, so this line already buys one scraper and the next
  // line buys the second. That is why the board gains two and the coins go from 100 to 100 - 2 *
  // 10 = 80.
  EXPECT_EQ(Ask(r, R"({"cmd":"ui","name":"Buy"})")["interactable"], true);
  EXPECT_TRUE(Ok(r, R"({"cmd":"ui","name":"Buy"})"));
  json s = State(r);
  EXPECT_EQ(s["board"], json::array({1, 1, 0, 0, 1}));
  EXPECT_EQ(s["coins"], 80);
  EXPECT_EQ(s["buy"]["counter"], 2);

  // The three drags cover the three outcomes of a drop on a cell: an empty cell takes the scraper,
  // an equal level merges into one scraper a level higher (1 and 1 give 2), and a different level
  // is refused.
  EXPECT_TRUE(Ok(r, R"({"cmd":"drag","from":0,"to":3})"));  // onto an empty cell
  EXPECT_EQ(State(r)["board"], json::array({0, 1, 0, 1, 1}));
  EXPECT_TRUE(Ok(r, R"({"cmd":"drag","from":1,"to":3})"));  // onto an equal level
  EXPECT_EQ(State(r)["board"], json::array({0, 0, 0, 2, 1}));
  EXPECT_TRUE(Ok(r, R"({"cmd":"drag","from":4,"to":3})"));  // onto another level: back
  // The refused scraper gets a second of game time to return before the board is read.
  EXPECT_TRUE(Ok(r, R"({"cmd":"seconds","s":1})"));
  EXPECT_EQ(State(r)["board"], json::array({0, 0, 0, 2, 1}));

  // A pack merges nothing; its first merge, on the next press, takes the pair of level 1s.
  EXPECT_TRUE(Ok(r, R"({"cmd":"ui","name":"Buy"})"));
  EXPECT_TRUE(Ok(r, R"({"cmd":"ui","name":"AutoMerge"})"));
  s = State(r);
  // The third purchase still costs 10 and the pack 25, so 45 coins are left. The new scraper takes
  // cell 0, the first empty one.
  EXPECT_EQ(s["coins"], 80 - 10 - 25);
  EXPECT_EQ(s["automerge"]["packs"], 1);
  EXPECT_EQ(s["automerge"]["left"], 5);
  EXPECT_EQ(s["board"], json::array({1, 0, 0, 2, 1}));
  // With a pack in hand the same button spends a merge instead of buying: the count left falls
  // from 5 to 4.
  EXPECT_TRUE(Ok(r, R"({"cmd":"ui","name":"AutoMerge"})"));
  s = State(r);
  // Placement order: the first-launch scraper of cell 4 leaves, the later one's cell 0 gets the result.
  EXPECT_EQ(s["board"], json::array({2, 0, 0, 2, 0}));
  EXPECT_EQ(s["automerge"]["left"], 4);
  EXPECT_EQ(s["labels"]["AutoMerge.tmpCounter"], "4/5");
}

TEST(SimRunnerBoard, TheHealthBuyOffersIsTheHealthOfTheScraperItPlaces) {
  // Health upgrade levels whose factor leaves a fraction, so a rounding of its own would show.
  for (int level : {1, 10, 37}) {
    // A fresh install for each upgrade level, so no board or coins carry over from the previous
    // round.
    Install install;
    sim::Runner& r = install.Launch({R"({"cmd":"set","key":"Coin","int":100})",
                                     R"({"cmd":"set","key":"INC_Levels0","int":)" + std::to_string(level) + "}"});
    const json before = State(r);
    // A purchase fills the first empty cell, so cell 0 must be empty for the checks below to look
    // at the scraper just bought.
    ASSERT_EQ(before["board"][0], 0);
    EXPECT_TRUE(Ok(r, R"({"cmd":"ui","name":"Buy"})"));
    const json after = State(r);
    ASSERT_EQ(after["board"][0], before["buy"]["places"]) << "health upgrade level " << level;
    EXPECT_EQ(after["board_health"][0], before["buy"]["health"]) << "health upgrade level " << level;
  }
}

TEST(SimRunnerBoard, TapOpensAGiftAndDragToTheTrashSellsFromItsLevel) {
  Install install;
  sim::Runner& r = install.Launch(
      {R"({"cmd":"set","key":"LevelNo","int":10})", R"({"cmd":"set","key":"ScrapersData","string":"-1|0|0|0|4|"})",
       R"({"cmd":"set","key":"Tutorial","int":0})"});
  json s = State(r);
  EXPECT_EQ(s["trash_active"], true);
  EXPECT_EQ(s["board"][0], -1);
  EXPECT_TRUE(Ok(r, R"({"cmd":"tap","cell":0})"));
  s = State(r);
  // The gift's level is drawn at random, so the test holds it to the range 1 to 4 and not to one
  // value.
  EXPECT_GE(s["board"][0].get<int>(), 1);
  EXPECT_LE(s["board"][0].get<int>(), 4);
  EXPECT_EQ(s["haptics"], json::array({"GiftOpen"}));

  // Read after the gift is open, so the difference checked below is the refund alone.
  const int coins = s["coins"];
  EXPECT_TRUE(Ok(r, R"({"cmd":"drag","from":4,"to":"trash"})"));
  s = State(r);
  // The level-4 scraper pays back its share of the eight cheapest level-1 scrapers it took.
  const auto data = LoadGameData(DefaultGameDataDir());
  const TuningSet& tuning = data->tuning;
  // Each level takes two of the one below, so level 4 stands for 2 * 2 * 2 = 8 scrapers of level
  // 1. The conversion to int drops any fraction: a price of 10 and a share of 0.5, for example,
  // would give 40.
  EXPECT_EQ(s["coins"], coins + int(tuning.dataOfBuyButton.buttonPrices[0] * 8 * tuning.dataOfGrids.trashRefundShare));
  EXPECT_EQ(s["board"][4], 0);
  EXPECT_EQ(s["drop_visible"], true);
  // Cell 0 holds the last scraper. Selling it empties the board, and Drop is hidden with nothing
  // left to drop.
  EXPECT_TRUE(Ok(r, R"({"cmd":"drag","from":0,"to":"trash"})"));
  EXPECT_EQ(State(r)["drop_visible"], false);
}

TEST(SimRunnerBoard, BadBoardCommandsAnswerClearErrors) {
  Install install;
  sim::Runner& r = install.Launch();
  struct Case {
    const char* line;
    const char* error;
  };
  // The errors are matched by a part of their text. The index 18446744073709551615 is the largest
  // unsigned 64-bit value, which would turn into -1 in a signed integer; it must get the range
  // error like any other index outside 0 to 4.
  for (Case c :
       {Case{R"({"cmd":"tap"})", "missing field \"cell\""}, Case{R"({"cmd":"tap","cell":5})", "from 0 to 4"},
        Case{R"({"cmd":"tap","cell":-1})", "from 0 to 4"}, Case{R"({"cmd":"tap","cell":1.5})", "must be a cell index"},
        Case{R"({"cmd":"tap","cell":"trash"})", "must be a cell index"},
        Case{R"({"cmd":"drag","from":0})", "missing field \"to\""},
        Case{R"({"cmd":"drag","from":0,"to":"bin"})", "or \"trash\""},
        Case{R"({"cmd":"drag","from":18446744073709551615,"to":1})", "from 0 to 4"},
        Case{R"({"cmd":"drag","from":[0],"to":1})", "must be a cell index"}}) {
    const json answer = Ask(r, c.line);
    EXPECT_FALSE(answer["ok"].get<bool>()) << c.line;
    EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos)
        << c.line << " -> " << answer["error"];
  }
  EXPECT_EQ(State(r)["board"], json::array({0, 0, 0, 0, 1}));  // nothing moved
  // A valid tap is still accepted after all the refused commands.
  EXPECT_TRUE(Ok(r, R"({"cmd":"tap","cell":4})"));
}

// "where" answers the point a finger would touch; pressing there with raw pointer commands
// does what "ui" and "drag" do.
TEST(SimRunnerBoard, WhereGivesThePointThatRawPointerCommandsPress) {
  Install install;
  sim::Runner& r = install.Launch({R"({"cmd":"set","key":"Coin","int":100})"});
  auto press = [&](const json& at, const char* action) {
    return Ok(r, json{{"cmd", "pointer"}, {"action", action}, {"x", at["x"]}, {"y", at["y"]}}.dump());
  };
  const json buy = Ask(r, R"({"cmd":"where","ui":"Buy"})");
  ASSERT_EQ(buy["ok"], true) << buy;
  EXPECT_TRUE(press(buy, "down"));
  EXPECT_TRUE(press(buy, "up"));
  EXPECT_EQ(State(r)["board"], json::array({1, 0, 0, 0, 1}));

  // Both points are taken before the finger goes down, so the drag runs between the cells' resting
  // places.
  const json from = Ask(r, R"({"cmd":"where","cell":0})"), to = Ask(r, R"({"cmd":"where","cell":4})");
  EXPECT_NE(from["x"], to["x"]);
  // Down, move and up make one drag: the level 1 of cell 0 lands on the level 1 of cell 4, leaving
  // a single level 2 there.
  EXPECT_TRUE(press(from, "down"));
  EXPECT_TRUE(press(to, "move"));
  EXPECT_TRUE(press(to, "up"));
  EXPECT_EQ(State(r)["board"], json::array({0, 0, 0, 0, 2}));
  EXPECT_EQ(Ask(r, R"({"cmd":"where","trash":true})")["ok"], true);

  for (const char* bad : {R"({"cmd":"where"})", R"({"cmd":"where","ui":"Nothing"})", R"({"cmd":"where","cell":5})",
                          R"({"cmd":"where","cell":"trash"})", R"({"cmd":"where","trash":false})"}) {
    const json a = Ask(r, bad);
    EXPECT_EQ(a["ok"], false) << bad;
    EXPECT_TRUE(a["error"].is_string()) << bad;
  }
}

TEST(WhereScraper, AnswersTheScreenRectOfACellsScraperOnTheBoardAndWhileItFalls) {
  Install install;
  sim::Runner& r = install.Launch({R"({"cmd":"set","key":"Tutorial","int":0})",
                                   R"({"cmd":"set","key":"ScrapersData","string":"2|0|0|0|0|"})"});
  const json at = Ask(r, R"({"cmd":"where","scraper":0})");
  ASSERT_TRUE(at["ok"].get<bool>()) << at.dump();
  EXPECT_EQ(at["level"], 2);
  const json cell = Ask(r, R"({"cmd":"where","cell":0})");
  // The rect is x, y, width and height. Its horizontal span must contain the cell's touch point: x
  // = 100 and w = 60 would accept a point from 100 to 160. The vertical check is looser and lets y
  // exceed the point by up to the rect's height.
  const float x = at["rect"][0], y = at["rect"][1], w = at["rect"][2], h = at["rect"][3];
  EXPECT_GT(w, 20.0f);
  EXPECT_GT(h, 20.0f);
  EXPECT_LE(x, cell["x"].get<float>());
  EXPECT_GE(x + w, cell["x"].get<float>()) << "the model stands on its cell";
  EXPECT_LE(y, cell["y"].get<float>() + h);

  ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Drop"})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":1.5})"));
  // The falling scraper is still asked for by the index of the cell it left.
  const json falling = Ask(r, R"({"cmd":"where","scraper":0})");
  ASSERT_TRUE(falling["ok"].get<bool>()) << falling.dump();
  EXPECT_NE(falling["rect"], at["rect"]) << "it moved with the drop";

  struct Case {
    const char* line;
    const char* error;
  };
  // These messages are compared whole. An index out of range and a value of the wrong type share
  // one text, while a valid but empty cell has its own.
  for (const Case& c : {Case{R"({"cmd":"where","scraper":3})", "cell 3 holds no scraper"},
                        Case{R"({"cmd":"where","scraper":99})", "field \"scraper\" must be a cell index from 0 to 4"},
                        Case{R"({"cmd":"where","scraper":"x"})", "field \"scraper\" must be a cell index from 0 to 4"}})
    EXPECT_EQ(Ask(r, c.line)["error"], c.error) << c.line;
}
