#pragma once
// The level authoring tool behind `shavings-levels`: one subcommand per authoring operation of
// the level asset (show, summary, synth, synth-all, rebalance, capture, init, next, prev,
// convert-dat, render, check). The executable only prints the result, so tests drive this
// directly. Read-only commands never write; a write names every file it changes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct LevelToolResult {
  int exitCode = 0;    // 0 done; 1 the operation failed or logged an error; 2 bad command line
  std::string output;  // for standard output: the operation's log lines, then its answer
  std::string error;   // one line for standard error, empty on success
};

// Where the asset and the level files are unless --assets / --asset / --levels say otherwise.
struct LevelToolDefaults {
  std::filesystem::path asset;   // DATA/tuning/LevelScriptable.json
  std::filesystem::path levels;  // DATA/levels
  // `check`'s look at the tuning assets of a data folder (the tuning loaders sit above the level
  // code): one line per problem, empty when every file reads. Unset: only the levels are checked.
  std::function<std::vector<std::string>(const std::filesystem::path& dataDir)> checkTuning;
};

// The defaults for a data folder (DATA/tuning/LevelScriptable.json and DATA/levels).
LevelToolDefaults LevelToolDefaultsFor(const std::filesystem::path& dataDir);

// `args` without the program name. Never throws.
LevelToolResult RunLevelTool(const std::vector<std::string>& args, const LevelToolDefaults& defaults);

extern const char* const kLevelToolUsage;
