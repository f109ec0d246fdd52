// The scripted sessions of tests/app/scenarios, which scripts/test-clang.sh also plays with the
// runner built by clang and libc++: each command succeeds, and a script plays the same twice.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim_runner.h"
#include "tests/support/temp_dir.h"

namespace {

// Built from this source file's own path: tests/app/sim/scenarios_test.cpp goes up two levels to
// tests/app, then down to scenarios. Moving this file to another depth breaks the lookup.
const std::filesystem::path kScenarios = std::filesystem::path(__FILE__).parent_path().parent_path() / "scenarios";

// Makes a new folder and a new runner with seed 11 on each call, so nothing saved by one play can
// reach the next.
std::vector<std::string> Play(const std::filesystem::path& script, const char* folder) {
  eng::testing::TempDir root{folder};
  sim::Runner runner({.dataDir = root / "data", .seed = 11, .data = nullptr, .scene = "MainScene"});
  std::ifstream in(script);
  std::vector<std::string> answers;
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    answers.push_back(runner.HandleLine(line));
    // A failed command is reported and the script goes on, so one run shows all the lines that
    // fail.
    EXPECT_EQ(nlohmann::json::parse(answers.back())["ok"], true)
        << script.filename() << ": " << line << " -> " << answers.back().substr(0, 300);
  }
  return answers;
}

}  // namespace

TEST(Scenarios, EveryScriptPlaysToItsEndAndTheSameTwice) {
  int scripts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kScenarios)) {
    if (entry.path().extension() != ".jsonl") continue;
    ++scripts;
    const std::vector<std::string> first = Play(entry.path(), "shavings-scenario-a");
    const std::vector<std::string> second = Play(entry.path(), "shavings-scenario-b");
    EXPECT_FALSE(first.empty()) << entry.path();
    // Answers are compared as raw text, so a different number format fails as well as a different
    // value.
    EXPECT_EQ(first, second) << entry.path();
  }
  // Without this count, a folder holding no .jsonl file would pass with nothing played.
  EXPECT_GT(scripts, 0) << "no scripts in " << kScenarios;
}
