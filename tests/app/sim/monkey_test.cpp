// The random-play test: a short run of it, its report, and every shared scenario replayed with
// the invariants checked after each line (the scripts of faults found in play among them).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/scene/game_data.h"
#include "monkey.h"
#include "tests/support/temp_dir.h"

namespace {

std::filesystem::path Scenarios() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "scenarios"; }

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(Monkey, AShortRunBreaksNoInvariant) {
  eng::testing::TempDir root{"shavings-monkey"};
  const sim::MonkeyResult result = sim::RunMonkey(
      {.seed = 7, .sessions = 200, .steps = 10, .workDir = root.path(), .data = LoadGameData(DefaultGameDataDir())});
  EXPECT_FALSE(result.failure.has_value()) << (result.failure ? sim::DescribeFailure(*result.failure, 7) : "");
  EXPECT_EQ(result.sessions, 200);
  EXPECT_GE(result.steps, 200 * 10);
}

TEST(Monkey, ARunSpreadOverProcessesPlaysTheSameSessions) {
  eng::testing::TempDir root{"shavings-monkey-jobs"};
  const auto data = LoadGameData(DefaultGameDataDir());
  const sim::MonkeyOptions options{.seed = 4, .sessions = 6, .steps = 6, .workDir = root / "one", .data = data};
  const sim::MonkeyResult alone = sim::RunMonkey(options);
  sim::MonkeyOptions spread = options;
  spread.workDir = root / "three";
  const sim::MonkeyResult shared = sim::RunMonkeyJobs(spread, 3);
  EXPECT_EQ(shared.sessions, alone.sessions);
  EXPECT_EQ(shared.steps, alone.steps);
  EXPECT_EQ(shared.failure.has_value(), alone.failure.has_value());
}

TEST(Monkey, ABrokenInvariantIsReportedWithTheScriptThatReproducesIt) {
  eng::testing::TempDir root{"shavings-monkey-report"};
  const auto data = LoadGameData(DefaultGameDataDir());
  // A negative balance is never a state of play: set, it is caught at once.
  const std::vector<std::string> script = {R"({"cmd":"set","key":"Coin","int":-5})", R"({"cmd":"restart"})"};
  const std::string broken = sim::PlayChecked(script, 1, root / "data", data);
  EXPECT_EQ(broken.rfind("line 1: the saved coins are negative", 0), 0u) << broken;

  sim::MonkeyFailure failure{.session = 3, .step = 2, .runnerSeed = 3000012, .broken = "x", .script = script};
  const std::string text = sim::DescribeFailure(failure, 3);
  EXPECT_NE(text.find("seed 3, session 3, step 2: x"), std::string::npos) << text;
  EXPECT_NE(text.find("--seed 3000012"), std::string::npos);
  EXPECT_NE(text.find(script[1]), std::string::npos);
}

TEST(Monkey, EveryScenarioKeepsTheInvariants) {
  const auto data = LoadGameData(DefaultGameDataDir());
  int played = 0;
  // The shared scripted sessions, and in monkey/ the scripts of faults the random play found.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Scenarios())) {
    if (entry.path().extension() != ".jsonl") continue;
    eng::testing::TempDir root{"shavings-monkey-scenario"};
    std::vector<std::string> script = Lines(entry.path());
    // Each ends with the player waiting a while, so the outcomes' deadlines are checked too.
    script.push_back(R"({"cmd":"seconds","s":8})");
    EXPECT_EQ(sim::PlayChecked(script, 1, root / "data", data), "") << entry.path().filename();
    ++played;
  }
  EXPECT_GE(played, 9);
}
