// shavings-tuning: the tuning authoring tool. Everything is in RunTuningTool; this prints its answer.
#include <cstdio>
#include <string>
#include <vector>

#include "game/tuning/tuning_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  const TuningToolResult result = RunTuningTool(std::move(args));
  if (!result.output.empty()) std::fputs(result.output.c_str(), stdout);
  if (!result.error.empty()) std::fprintf(stderr, "shavings-tuning: %s\n", result.error.c_str());
  return result.exitCode;
}
