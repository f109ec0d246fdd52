// shavings-levels: the level authoring tool. Everything is in RunLevelTool; this prints its answer.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/level/level_tool.h"

#ifndef SHAVINGS_DATA_DIR
// Used when the build defines no directory; being relative, it resolves against the working
// directory.
#define SHAVINGS_DATA_DIR "data"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args;
  // Starts after the program name. A null entry becomes an empty string, since a std::string
  // cannot be built from null.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  const std::filesystem::path data = SHAVINGS_DATA_DIR;
  const LevelToolResult result = RunLevelTool(args, {data / "tuning" / "LevelScriptable.json", data / "levels"});
  // Output and error are independent, so one run may print both.
  if (!result.output.empty()) std::fputs(result.output.c_str(), stdout);
  if (!result.error.empty()) std::fprintf(stderr, "shavings-levels: %s\n", result.error.c_str());
  return result.exitCode;
}
