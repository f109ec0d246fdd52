#pragma once
// The random-play test: sessions of a restless player driven through the automation runner, from
// fresh data folders, with the game's invariants checked after every step. The first broken one
// stops the run; the commands of that session, replayed with the same runner seed from a fresh
// folder, reproduce it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "game/scene/game_data.h"
#include "sim_runner.h"

namespace sim {

// What must hold after every step of play. Feed it every command before and after it runs.
class Invariants {
 public:
  explicit Invariants(Runner& runner);

  void Before(const nlohmann::json& command);
  // The first broken invariant after the command, or empty.
  std::string After(const nlohmann::json& command);

  // A drop must be decided within this many seconds of game time: a fixed allowance, plus time
  // for every block of the deepest column and every scraper dropped.
  static double DropDecisionBound(int deepestColumn, int scrapers);
  static constexpr double kOutcomeSeconds = 3;    // a win shows Next, a failure the board, within this
  static constexpr double kSettleSeconds = 2.5;   // building this long, a way forward must be on screen
  static constexpr double kStuckSeconds = 1;      // and none for this long is stuck

 private:
  struct Saved {
    int level = 1;
    int coins = 0;
    std::vector<int> board;
  };
  Saved ReadSaved();
  std::string CheckState();

  Runner& runner_;
  eng::LogCapture log_{/*echo=*/false};
  std::string phase_;
  long long phaseSince_ = 0;  // frame the phase was first seen in
  double dropBound_ = 0;
  long long stuckSince_ = -1;  // frame no way forward was first seen in, -1 while there is one
  int savedLevelFloor_ = 0;   // the saved level may not fall below this
  std::optional<Saved> beforeRestart_;
};

struct MonkeyOptions {
  std::uint64_t seed = 1;
  long long sessions = 1;
  // This run plays sessions first, first + stride, ... up to `sessions`: several processes share
  // one run, each session playing exactly as it would alone.
  long long first = 1;
  long long stride = 1;
  int steps = 30;                        // player steps per session, after its set-up
  std::filesystem::path workDir;         // each session's data folder is made (and removed) here
  // ... or on a memory file system (/dev/shm) where the machine has one: the monkey looks at
  // play, not at the disk, and syncing every session's store to a disk is most of its time.
  bool sessionsInMemory = true;
  std::shared_ptr<const GameData> data;  // the authored assets
};

struct MonkeyFailure {
  long long session = 0;
  long long step = 0;  // 1-based line of the script that broke it
  std::uint64_t runnerSeed = 0;
  std::string broken;
  std::vector<std::string> script;  // one runner command per line
};

struct MonkeyResult {
  long long sessions = 0;
  long long steps = 0;
  std::optional<MonkeyFailure> failure;
};

MonkeyResult RunMonkey(const MonkeyOptions& options);
// The same run spread over `jobs` processes (POSIX; one process elsewhere). The failure kept is
// the one of the lowest session.
MonkeyResult RunMonkeyJobs(const MonkeyOptions& options, int jobs);
// The failure as printed: seed, session, step, what broke, and the script that reproduces it.
std::string DescribeFailure(const MonkeyFailure& failure, std::uint64_t seed);

// Plays a runner script from a fresh data folder with the invariants checked after every line.
// Answers the first broken one as "line N: ..." or empty when all held.
std::string PlayChecked(const std::vector<std::string>& script, std::uint64_t runnerSeed,
                        const std::filesystem::path& dataDir, std::shared_ptr<const GameData> data);

}  // namespace sim
