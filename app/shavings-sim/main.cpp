// shavings-sim [--data-dir DIR] [--seed N] [--script FILE]: the automation runner.
#include <cstdio>
#include <fstream>
#include <memory>
#include <iostream>
#include <string>
#include <vector>

#include "engine/store/data_dir.h"
#include "game/scene/game_data.h"
#include "sim_runner.h"

namespace {
const char* kUsage = "usage: shavings-sim [--data-dir DIR] [--seed N] [--script FILE] [--scene NAME]\n";
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  sim::Options options;
  std::string script;
  try {
    auto dir = eng::TakeDataDirArg(args);
    options.dataDir = dir ? *dir : eng::DefaultDataDir();
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--help" || args[i] == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      }
      if (args[i] == "--seed" && i + 1 < args.size()) {
        const std::string& v = args[++i];
        if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos)
          throw std::runtime_error("--seed expects a whole number, got \"" + v + "\"");
        options.seed = std::stoull(v);
      } else if (args[i] == "--scene" && i + 1 < args.size()) {
        options.scene = args[++i];
      } else if (args[i] == "--script" && i + 1 < args.size()) {
        script = args[++i];
      } else {
        throw std::runtime_error("unknown or incomplete argument \"" + args[i] + "\"");
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings-sim: %s\n%s", e.what(), kUsage);
    return 2;
  }

  std::ifstream file;
  if (!script.empty()) {
    file.open(script);
    if (!file) {
      std::fprintf(stderr, "shavings-sim: cannot read script \"%s\"\n", script.c_str());
      return 2;
    }
  }
  std::istream& in = script.empty() ? std::cin : file;

  try {
    options.data = LoadGameData(DefaultGameDataDir());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings-sim: %s\n", e.what());
    return 1;
  }
  std::unique_ptr<sim::Runner> made;
  try {
    made = std::make_unique<sim::Runner>(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings-sim: %s\n", e.what());
    return 2;
  }
  sim::Runner& runner = *made;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines are not commands
    std::cout << runner.HandleLine(line) << '\n' << std::flush;
  }
  runner.Quit();
  return 0;
}
