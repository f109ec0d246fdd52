/*
 * Feeds a sim::Runner command lines through HandleLine and checks the JSON object that comes back,
 * where "ok" tells success from failure and a failure carries an "error" text. Each runner gets a
 * data folder inside the test's own temp folder, so nothing saved by one test reaches another.
 * Commands share the runner's game: "set" writes the store, "restart" keeps the store but starts
 * the frame count again, and "state" shows the result. Two tests also reach past the commands, to
 * quit the engine or to feed keys as a keyboard would.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

#include "engine/core/engine.h"
#include "sim_runner.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {
using eng::testing::TempDir;
// json::parse throws on text that is not JSON, so a malformed answer fails the calling test by
// itself.
json Ask(sim::Runner& r, const std::string& line) { return json::parse(r.HandleLine(line)); }
}  // namespace

TEST(SimRunner, AnswersEveryRandomOrTruncatedLineWithOneJsonLine) {
  const TempDir root("shavings-sim");
  const auto dir = root / "data";  // not made yet, as on a first launch
  sim::Runner runner({.dataDir = dir, .seed = 3, .data = nullptr, .scene = "MainScene"});
  const std::vector<std::string> good = {
      R"({"cmd":"frames","n":2})", R"({"cmd":"seconds","s":0.05})", R"({"cmd":"pointer","action":"down","x":360,"y":640})",
      R"({"cmd":"pointer","action":"up","x":360,"y":640})", R"({"cmd":"key","key":"R"})", R"({"cmd":"state"})",
      R"({"cmd":"set","key":"Coin","int":70})", R"({"cmd":"store"})", R"({"cmd":"until","phase":"x","max_s":0.02})"};
  // A fixed seed makes the same 400 lines on every run, so a failure can be repeated.
  std::mt19937 gen(11);
  int answered = 0;
  for (int i = 0; i < 400; ++i) {
    std::string line = good[gen() % good.size()];
    switch (gen() % 4) {
      // The + 1 lets the cut length run from 0, an empty line, up to the whole line.
      case 0: line = line.substr(0, gen() % (line.size() + 1)); break;          // truncated
      // The new byte may be a line break, a zero or a byte that is not valid UTF-8, so an error
      // text that quotes its input must still come out as one line of valid JSON.
      case 1: line[gen() % line.size()] = char(gen() % 256); break;              // one byte garbled
      case 2: for (char& ch : line) if (gen() % 8 == 0) ch = char(32 + gen() % 95); break;
      default: break;
    }
    const std::string out = runner.HandleLine(line);
    // A raw line break would split the answer in two for a caller that reads one line per command.
    ASSERT_EQ(out.find('\n'), std::string::npos);
    const json answer = json::parse(out);  // always valid JSON
    ASSERT_TRUE(answer.contains("ok"));
    if (!answer["ok"].get<bool>()) {
      ASSERT_TRUE(answer["error"].is_string());
    }
    ++answered;
  }
  EXPECT_EQ(answered, 400);
}

TEST(SimRunner, RejectsBadFieldsClearlyAndKeepsTheStoreAcrossARestart) {
  const TempDir root("shavings-sim");
  const auto dir = root / "data";  // not made yet, as on a first launch
  sim::Runner runner({.dataDir = dir, .seed = 1, .data = nullptr, .scene = "MainScene"});
  struct Case {
    const char* line;
    const char* error;
  };
  // The large numbers catch silent wrapping: 4294967296 is 2^32 and would be stored as 0 if cut to
  // 32 bits, 18446744073709551615 is 2^64 - 1 and would turn into -1 as a signed value, and
  // -2147483649 is one below the smallest int.
  for (Case c : {Case{R"({"cmd":"frames"})", "missing field \"n\""},
                 Case{R"({"cmd":"frames","n":1.5})", "must be a whole number"},
                 Case{R"({"cmd":"frames","n":18446744073709551615})", "at most"},
                 Case{R"({"cmd":"key","key":"F13"})", "unknown key"},
                 Case{R"({"cmd":"key","key":"O"})", "development keys are off (start the runner with --dev)"},
                 Case{R"({"cmd":"pointer","action":"hover","x":1,"y":1})", "action"},
                 Case{R"({"cmd":"set","key":"Coin","int":4294967296})", "32-bit"},
                 Case{R"({"cmd":"set","key":"Coin","int":18446744073709551615})", "32-bit"},
                 Case{R"({"cmd":"set","key":"Coin","int":-2147483649})", "32-bit"},
                 Case{R"({"cmd":"until","phase":"won","max_s":0})", "timeout"},
                 Case{R"([1,2])", "JSON object"},
                 Case{R"({"cmd":"dance"})", "unknown command \"dance\""}}) {
    const json a = Ask(runner, c.line);
    EXPECT_FALSE(a["ok"].get<bool>()) << c.line;
    // Only a part of the message is matched, so its wording around that part may change.
    EXPECT_NE(a["error"].get<std::string>().find(c.error), std::string::npos) << a.dump();
  }
  // One key of each stored type, because the type has to survive the restart along with the value.
  EXPECT_TRUE(Ask(runner, R"({"cmd":"set","key":"Coin","int":70})")["ok"].get<bool>());
  EXPECT_TRUE(Ask(runner, R"({"cmd":"set","key":"BossHealth","float":2.5})")["ok"].get<bool>());
  EXPECT_TRUE(Ask(runner, R"({"cmd":"set","key":"qa.note","string":"0|1|"})")["ok"].get<bool>());
  EXPECT_TRUE(Ask(runner, R"({"cmd":"restart"})")["ok"].get<bool>());
  const json store = Ask(runner, R"({"cmd":"store"})")["store"];
  EXPECT_EQ(store["Coin"], (json{{"type", "int"}, {"value", 70}}));
  EXPECT_EQ(store["BossHealth"], (json{{"type", "float"}, {"value", 2.5}}));
  EXPECT_EQ(store["qa.note"], (json{{"type", "string"}, {"value", "0|1|"}}));
  // The count is 60 exactly because the restart set it back to 0.
  EXPECT_EQ(Ask(runner, R"({"cmd":"frames","n":60})")["frame"], 60);
}

TEST(SimRunner, RunsNoFrameOnceTheGameHasQuit) {
  const TempDir root("shavings-sim");
  sim::Runner runner({.dataDir = root / "data", .seed = 1, .data = nullptr, .scene = "MainScene", .developmentKeys = true});
  EXPECT_EQ(Ask(runner, R"({"cmd":"frames","n":5})")["frame"], 5);
  runner.engine().Quit();
  // Each of these would have to run frames to do its work, so each must be refused with the same
  // answer.
  for (const char* line : {R"({"cmd":"frames","n":5})", R"({"cmd":"key","key":"R"})", R"({"cmd":"until","phase":"won","max_s":1})"}) {
    const json a = Ask(runner, line);
    EXPECT_EQ(a, (json{{"ok", false}, {"error", "the game has quit"}})) << line;
  }
  // "state" still answers after the quit, and a count of 5 proves that the refused commands ran
  // nothing.
  EXPECT_EQ(Ask(runner, R"({"cmd":"state"})")["state"]["frame"], 5);
  EXPECT_TRUE(Ask(runner, R"({"cmd":"restart"})")["ok"].get<bool>());
  // 2 and not 7: the restart brings a running game that counts from 0.
  EXPECT_EQ(Ask(runner, R"({"cmd":"frames","n":2})")["frame"], 2);
}

// A player's session (the window or the browser without --dev, or the runner's player path) has
// no development keys: a real keyboard's R, D, O and B reach the input and change nothing.
TEST(SimRunner, TheDevelopmentKeysAnswerOnlyInADevelopmentSession) {
  const TempDir root("shavings-sim");
  for (bool dev : {false, true}) {
    // A folder for each pass, so that values saved in the player's pass cannot change the
    // development pass.
    sim::Runner runner({.dataDir = root / (dev ? "dev" : "player"), .seed = 1, .data = nullptr, .scene = "MainScene",
                        .developmentKeys = dev});
    ASSERT_TRUE(Ask(runner, R"({"cmd":"set","key":"LevelNo","int":10})")["ok"].get<bool>());  // a boss level
    ASSERT_TRUE(Ask(runner, R"({"cmd":"set","key":"Tutorial","int":-1})")["ok"].get<bool>());
    ASSERT_TRUE(Ask(runner, R"({"cmd":"restart"})")["ok"].get<bool>());
    const json before = Ask(runner, R"({"cmd":"state"})")["state"];
    for (eng::Key key : {eng::Key::R, eng::Key::D, eng::Key::O, eng::Key::B}) {
      // Goes straight to the input, past the "key" command, which would refuse a development key
      // itself in a player's session and so prove nothing about the game.
      runner.engine().input().FeedKey(key);  // as the window's or the page's keyboard feeds it
      Ask(runner, R"({"cmd":"frames","n":1})");
    }
    Ask(runner, R"({"cmd":"frames","n":60})");  // past a chest's delivery
    const json after = Ask(runner, R"({"cmd":"state"})")["state"];
    // Asked after the second snapshot, so this press cannot disturb the comparison below.
    EXPECT_EQ(Ask(runner, R"({"cmd":"key","key":"D"})")["ok"].get<bool>(), dev);
    if (!dev) {
      EXPECT_EQ(after["boss"], before["boss"]);
      EXPECT_EQ(after["coins"], before["coins"]);
      EXPECT_EQ(after["board"], before["board"]);
    } else {
      // The counterpart of the player's pass: the same presses do have an effect here, so the
      // unchanged values there are not just keys that never arrived.
      EXPECT_LT(after["boss"]["health"].get<double>(), before["boss"]["health"].get<double>());
    }
  }
}
