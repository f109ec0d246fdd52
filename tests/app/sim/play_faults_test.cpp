// Faults found in play, each from its scenario (tests/app/scenarios/) through the runner and the
// real pointer path, ending in the sound behaviour.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "controls.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_node.h"
#include "game/board/grid_controller.h"
#include "game/encounters/boss.h"
#include "game/scrape/stun_scrape_controller.h"
#include "game/level/level_generator.h"
#include "game/ui/menu_manager.h"
#include "game/ui/play_time.h"
#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {

// Every command goes through the runner as one JSON line. A reply that is not valid JSON makes
// json::parse throw, which gtest reports as a failure of the running test.
json Ask(sim::Runner& r, const std::string& line) { return json::parse(r.HandleLine(line)); }
// Returns a copy by value, so a state kept from before an action can be compared with a later one.
json State(sim::Runner& r) { return Ask(r, R"({"cmd":"state"})")["state"]; }
bool Ok(sim::Runner& r, const std::string& line) { return Ask(r, line)["ok"].get<bool>(); }

// Two parent_path steps lead from tests/app/sim/play_faults_test.cpp to tests/app. The path comes
// from __FILE__, so the source tree must still be where it was compiled.
std::filesystem::path Scenarios() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "scenarios"; }

// Plays a scenario file; every line must be answered ok.
void Play(sim::Runner& r, const std::string& name) {
  std::ifstream in(Scenarios() / name);
  // A failed ASSERT returns from this helper only. The test that called it carries on, with the
  // failure recorded.
  ASSERT_TRUE(in) << name;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) {
      ASSERT_TRUE(Ok(r, line)) << name << ": " << line;
    }
}

bool ErrorLogged(const json& state) {
  for (const json& l : state["log"])
    if (l["level"] == "error") return true;
  return false;
}

// Throws when the control is not found, so callers get a reference without a null check. The
// object belongs to the scene, so don't hold the reference across a restart or a level load.
eng::GameObject& Control(sim::Runner& r, const std::string& name) {
  eng::Button* b = sim::FindControl(r.engine().scene(), name);
  if (!b) throw std::runtime_error("no control " + name);
  return b->gameObject();
}

// The order of the members matters: runner's initializer reads root, and destruction runs in
// reverse, so the runner is gone before its temporary folder. The fixed seed gives every test the
// same random sequence.
struct Session {
  explicit Session(const char* folder) : root(folder) {}
  eng::testing::TempDir root;
  sim::Runner runner{{.dataDir = root / "data", .seed = 3, .data = nullptr, .scene = "MainScene"}};
};

}  // namespace

TEST(PlayFaults, AWinPastTheTenthBuyTierShowsNextAndTheRewardPicture) {
  Session s("shavings-faults-tier");
  sim::Runner& r = s.runner;
  Play(r, "win-at-buy-tier-11.jsonl");
  const json st = State(r);
  ASSERT_EQ(st["phase"], "won");
  EXPECT_FALSE(ErrorLogged(st)) << st["log"].dump();
  // The buy level and each board entry must stay within MaxScraperLevel, the highest level that
  // has a model. The board is read after the win, so it includes what the chest gave.
  EXPECT_LE(GridController::Ins()->GetBuyButtonLevel(), GridController::Ins()->MaxScraperLevel());
  for (int v : st["board"]) EXPECT_LE(v, GridController::Ins()->MaxScraperLevel()) << "a chest reward past the models";
  ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Next"})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":1})"));
  EXPECT_EQ(State(r)["level"], 5);
}

TEST(PlayFaults, NothingOnTheBoardChangesDuringADropAndTheDropIsDecided) {
  Session s("shavings-faults-drop");
  sim::Runner& r = s.runner;
  Play(r, "automerge-during-drop.jsonl");
  // The scenario stops in the middle of a drop. This snapshot is the baseline for the auto-merge
  // count, the coins and the pile checked below.
  const json before = State(r);
  ASSERT_EQ(before["phase"], "dropping");
  for (const char* name : {"AutoMerge", "Buy", "Upgrade0"}) {
    const json press = Ask(r, std::string(R"({"cmd":"ui","name":")") + name + "\"}");
    EXPECT_FALSE(press["ok"].get<bool>()) << name << " took a press during the drop";
  }
  // The faded menu takes no presses, not even at the exact pixel a finger would hit.
  const eng::Vec2 at = sim::PressPoint(r.engine().scene(), "AutoMerge");
  // The ui command can refuse a press by itself, so raw pointer events at the control's own press
  // point test the input path separately.
  ASSERT_TRUE(Ok(r, R"({"cmd":"pointer","action":"down","x":)" + std::to_string(at.x) + R"(,"y":)" + std::to_string(at.y) + "}"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"pointer","action":"up","x":)" + std::to_string(at.x) + R"(,"y":)" + std::to_string(at.y) + "}"));
  const json during = State(r);
  EXPECT_EQ(during["automerge"]["left"], before["automerge"]["left"]);
  // Blocks pay coins while the drop runs, so the balance may rise. Only a fall would show that
  // something was bought.
  EXPECT_EQ(during["coins"].get<int>() >= before["coins"].get<int>(), true) << "nothing was bought";
  EXPECT_EQ(during["columns"][0]["pile"], before["columns"][0]["pile"]);
  // Steps 60 frames at a time, at most 60 times: 3600 frames, a minute at 60 frames per second. It
  // stops as soon as the phase changes.
  for (int i = 0; i < 60 * 60 && State(r)["phase"] == "dropping"; i += 60) ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":60})"));
  EXPECT_NE(State(r)["phase"], "dropping") << "decided within a minute";
}

TEST(PlayFaults, AColumnWhoseScraperVanishesStillReportsItsEnd) {
  Session s("shavings-faults-vanish");
  sim::Runner& r = s.runner;
  Play(r, "automerge-during-drop.jsonl");
  // Both falling scrapers destroyed under their columns, as a stray merge once did.
  for (const eng::Ref<StunScrapeController>& column : LevelGenerator::Ins()->stunScrapeControllers)
    for (const eng::Ref<Scraper>& scraper : column->scrapers)
      if (Scraper* sc = scraper.get()) r.engine().scene().Destroy(sc->gameObject());
  // The drop can only fail once its columns have ended, so reaching "returning" shows that columns
  // with destroyed scrapers still finish.
  ASSERT_TRUE(Ok(r, R"({"cmd":"until","phase":"returning","max_s":10})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"until","phase":"building","max_s":3})"));
  EXPECT_FALSE(ErrorLogged(State(r)));
}

TEST(PlayFaults, ANewDropCancelsTheMenuReturnTheLastFailureScheduled) {
  Session s("shavings-faults-menu");
  sim::Runner& r = s.runner;
  Play(r, "failed-drop.jsonl");
  ASSERT_TRUE(Ok(r, R"({"cmd":"until","phase":"building","max_s":3})"));  // 1.0 s after the failure
  const eng::GroupFader& menu = *MenuManager::Ins()->mainMenuCanvasGroup;
  EXPECT_FALSE(Ok(r, R"({"cmd":"ui","name":"Drop"})")) << "the faded menu takes no presses";
  // Drop as soon as the menu starts to fade back in, while its fade-in still runs.
  int waited = 0;
  // Each refused press lets one frame pass before the next try, so the drop starts on the first
  // frame that accepts it, while the menu's fade-in is still running.
  while (!Ok(r, R"({"cmd":"ui","name":"Drop"})") && waited < 60) {
    ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":1})"));
    ++waited;
  }
  ASSERT_LT(waited, 60);
  ASSERT_EQ(State(r)["phase"], "dropping");
  // Twenty frames give the menu time to fade out before the exact zero checks begin.
  ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":20})"));
  // Ninety frames are 1.5 s at 60 frames per second. A menu return left over from the failed drop
  // would raise the alpha or make the menu interactable within that time.
  for (int i = 0; i < 90; ++i) {
    ASSERT_EQ(menu.alpha(), 0.0f) << "frame " << i;
    ASSERT_FALSE(menu.interactable);
    ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":1})"));
  }
  EXPECT_FALSE(Ok(r, R"({"cmd":"ui","name":"Buy"})"));
}

TEST(PlayFaults, AControlScaledToNothingTakesNoPressEvenAtItsPivot) {
  Session s("shavings-faults-hidden");
  sim::Runner& r = s.runner;
  // Closed settings show no toggle at all.
  ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":1})"));
  EXPECT_FALSE(Ok(r, R"({"cmd":"ui","name":"Sound"})"));

  // The win screen's Next waits at scale 0 before it grows in.
  for (const char* line : {R"({"cmd":"set","key":"Tutorial","int":0})", R"({"cmd":"set","key":"ScrapersData","string":"9|9|9|9|9|"})",
                           R"({"cmd":"restart"})", R"({"cmd":"frames","n":2})", R"({"cmd":"ui","name":"Drop"})",
                           R"({"cmd":"until","phase":"won","max_s":60})", R"({"cmd":"seconds","s":1.3})"})
    ASSERT_TRUE(Ok(r, line)) << line;
  eng::GameObject& next = Control(r, "Next");
  const eng::Rect at = next.GetComponent<eng::RectNode>()->screenRect();
  // At scale 0 the rectangle shrinks to a single point, so its min corner is the pivot and the
  // pointer events below land exactly on it.
  ASSERT_EQ(at.width(), 0.0f) << "Next has not grown in yet";
  const std::string x = std::to_string(at.min.x), y = std::to_string(at.min.y);
  // Read after the win and before any press on Next, for comparison at the end of the test.
  const int level = r.engine().store().GetInt("LevelNo", 0);
  ASSERT_TRUE(Ok(r, R"({"cmd":"pointer","action":"down","x":)" + x + R"(,"y":)" + y + "}"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"pointer","action":"up","x":)" + x + R"(,"y":)" + y + "}"));
  // An accepted press turns interactable off, as the end of this test shows, so a button that is
  // still interactable was not pressed.
  EXPECT_TRUE(next.RequireComponent<eng::Button>().interactable) << "the press at its pivot did nothing";
  const json refused = Ask(r, R"({"cmd":"ui","name":"Next"})");
  EXPECT_FALSE(refused["ok"].get<bool>());
  EXPECT_EQ(refused["error"], "control \"Next\" has no size on screen");
  // Grown in, it takes presses.
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":1.5})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Next"})"));
  EXPECT_FALSE(next.RequireComponent<eng::Button>().interactable) << "the next control answers one press";
  EXPECT_EQ(r.engine().store().GetInt("LevelNo", 0), level);
}

TEST(PlayFaults, TheFirstLaunchAlwaysHasAWayForward) {
  Session s("shavings-faults-first");
  sim::Runner& r = s.runner;
  Play(r, "first-launch-upgrade.jsonl");
  const json refused = Ask(r, R"({"cmd":"ui","name":"Upgrade0"})");
  EXPECT_EQ(refused["error"], "control \"Upgrade0\" takes no presses now");
  ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":30})"));
  json st = State(r);
  EXPECT_EQ(st["coins"], 50) << "no upgrade is sold while the first-run guide runs";
  EXPECT_EQ(st["buy"]["gray"], false);
  // Without the coins for a second scraper and nothing to merge, the guide shows Drop.
  ASSERT_TRUE(Ok(r, R"({"cmd":"set","key":"Coin","int":0})"));
  // The set command writes to the store. The restart makes the game load the new balance.
  ASSERT_TRUE(Ok(r, R"({"cmd":"restart"})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":2})"));
  st = State(r);
  EXPECT_EQ(st["tutorial"]["active"], true);
  EXPECT_EQ(st["drop_visible"], true);
  EXPECT_TRUE(Ok(r, R"({"cmd":"ui","name":"Drop"})"));
}

TEST(PlayFaults, TheSpiralPayoutStopsAtTheTopOfTheCoinRange) {
  Session s("shavings-faults-coins");
  sim::Runner& r = s.runner;
  Play(r, "spiral-payout-at-the-top.jsonl");
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":3})"));
  // The sum must stop at INT_MAX and not wrap to a negative number. The live balance and the saved
  // one are checked separately.
  EXPECT_EQ(State(r)["coins"], INT_MAX);
  EXPECT_EQ(Ask(r, R"({"cmd":"store"})")["store"]["Coin"]["value"], INT_MAX);
}

TEST(PlayFaults, TwoTopLevelScrapersAreNotMergedByHandOrByAutoMerge) {
  Session s("shavings-faults-top");
  sim::Runner& r = s.runner;
  Play(r, "top-level-merge.jsonl");
  const json st = State(r);
  // A merge would have emptied one of the two cells and raised the other to 11.
  EXPECT_EQ(st["board"], json::array({10, 10, 0, 0, 0}));
  EXPECT_EQ(st["automerge"]["left"], 5) << "no auto-merge was spent";
}

TEST(PlayFaults, RepeatedPressesLeaveTheButtonAtItsRestScale) {
  Session s("shavings-faults-punch");
  sim::Runner& r = s.runner;
  ASSERT_TRUE(Ok(r, R"({"cmd":"set","key":"Coin","int":1000})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"restart"})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":1})"));
  // The uneven gaps make each press land at a different point of the previous press's animation.
  // With the press after the loop there are four purchases, which together with the starting
  // scraper fill the five cells.
  for (int gap : {2, 3, 5}) {
    ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Buy"})"));
    ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":)" + std::to_string(gap) + "}"));
  }
  ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Buy"})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":1})"));
  // The comparison is exact, so any scale left over from overlapping animations fails it.
  EXPECT_EQ(Control(r, "Buy").localScale(), eng::Vec3(1));
}

TEST(PlayFaults, PlayTimeOfEverySceneLoadIsSaved) {
  Session s("shavings-faults-time");
  sim::Runner& r = s.runner;
  Play(r, "level-one-won.jsonl");
  const float firstLoad = PlayTime::Ins()->totalPlayTimeInSeconds;
  ASSERT_GT(firstLoad, 3.0f);
  ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Next"})"));
  ASSERT_TRUE(Ok(r, R"({"cmd":"seconds","s":10})"));
  // Fetched again through Ins() because Next reloads the level, and the earlier instance may not
  // outlive that.
  const float total = PlayTime::Ins()->totalPlayTimeInSeconds;
  // Ten seconds were played since firstLoad, and half a second is allowed for slack. A total that
  // started again from zero would fall short.
  EXPECT_GT(total, firstLoad + 9.5f) << "the level reload kept the first load's time";
  ASSERT_TRUE(Ok(r, R"({"cmd":"restart"})"));
  EXPECT_FLOAT_EQ(r.engine().store().GetFloat("TotalPlayTime", 0), total);
}

TEST(PlayFaults, TheStateReportsTheBossWhileOneIsActive) {
  Session s("shavings-faults-boss");
  sim::Runner& r = s.runner;
  ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":1})"));
  EXPECT_TRUE(State(r)["boss"].is_null()) << "level 1 has no boss";
  Play(r, "boss-level.jsonl");
  json boss = State(r)["boss"];
  ASSERT_TRUE(boss.is_object()) << State(r)["level_type"];
  EXPECT_EQ(boss["alive"], true);
  EXPECT_GT(boss["max"].get<float>(), 0.0f);
  EXPECT_EQ(boss["label"], Boss::PercentText(boss["health"].get<float>(), boss["max"].get<float>()));
  ASSERT_TRUE(Ok(r, R"({"cmd":"ui","name":"Drop"})"));
  // At most 120 steps of 30 frames, a minute at 60 frames per second. A boss that became null also
  // ends the loop, and the is_object check then reports it.
  for (int i = 0; i < 120 && State(r)["boss"]["health"] == boss["health"]; ++i)
    ASSERT_TRUE(Ok(r, R"({"cmd":"frames","n":30})"));
  const json hit = State(r)["boss"];
  ASSERT_TRUE(hit.is_object());
  EXPECT_LT(hit["health"].get<float>(), boss["health"].get<float>()) << "the scrapers reached the boss";
  EXPECT_EQ(hit["label"], Boss::PercentText(hit["health"].get<float>(), hit["max"].get<float>()));
}

// Found by a long monkey run: selling the last scraper for less than a new one costs left an
// empty board and no purchase, for good.
TEST(PlayFaults, TheTrashNeverTakesTheLastScraperWhenItsRefundCannotBuyAnother) {
  // One row of the table: the saved board text, the starting coins, and whether the trash should
  // take the scraper in cell 0.
  struct Case {
    const char* board;
    int coins;
    bool sold;
  };
  // A level-1 scraper pays back half the first price (5 of 10).
  for (const Case& c : {Case{"1|0|0|0|0|", 0, false}, Case{"1|0|0|0|0|", 5, true}, Case{"1|1|0|0|0|", 0, true},
                        Case{"1|0|-1|0|0|", 0, true}}) {
    // A new session for each case, so no board or balance carries over. The path checks the sale
    // rule: with 0 coins the refund gives 5, short of 10, so the lone scraper stays. With 5 coins
    // it gives 10, enough for another, so it is sold.
    Session s("shavings-faults-trash");
    sim::Runner& r = s.runner;
    for (const std::string& line :
         {std::string(R"({"cmd":"set","key":"Tutorial","int":0})"), std::string(R"({"cmd":"set","key":"LevelNo","int":10})"),
          R"({"cmd":"set","key":"Coin","int":)" + std::to_string(c.coins) + "}",
          R"({"cmd":"set","key":"ScrapersData","string":")" + std::string(c.board) + R"("})",
          std::string(R"({"cmd":"restart"})")})
      ASSERT_TRUE(Ok(r, line)) << line;
    ASSERT_TRUE(Ok(r, R"({"cmd":"drag","from":0,"to":"trash"})"));
    const json st = State(r);
    EXPECT_EQ(st["board"][0], c.sold ? 0 : 1) << c.board << " with " << c.coins << " coins";
    // A sale adds exactly the refund of 5. A refused one must leave the balance untouched.
    EXPECT_EQ(st["coins"], c.sold ? c.coins + 5 : c.coins) << c.board << " with " << c.coins << " coins";
  }
}
