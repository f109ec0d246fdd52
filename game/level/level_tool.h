#pragma once
// The level authoring tool behind `shavings-levels`: one subcommand per authoring operation of
// the level asset (show, summary, synth, synth-all, rebalance, capture, init, next, prev,
// convert-dat, render). The executable only prints the result, so tests drive this directly.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct LevelToolResult {
  int exitCode = 0;    // 0 done; 1 the operation failed or logged an error; 2 bad command line
  std::string output;  // for standard output: the operation's log lines, then its answer
  std::string error;   // one line for standard error, empty on success
};

// Where the asset and the level files are unless --asset / --levels say otherwise.
struct LevelToolDefaults {
  std::filesystem::path asset;   // data/tuning/LevelScriptable.json
  std::filesystem::path levels;  // data/levels
};

// `args` without the program name. Never throws.
LevelToolResult RunLevelTool(const std::vector<std::string>& args, const LevelToolDefaults& defaults);

extern const char* const kLevelToolUsage;
