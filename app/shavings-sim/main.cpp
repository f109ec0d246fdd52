// shavings-sim [--data-dir DIR] [--seed N] [--script FILE]: the automation runner.
// shavings-sim --bot STRATEGY --levels N [--seed S] --report FILE.json: the balance bot.
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/store/data_dir.h"
#include "bot.h"
#include "sim_runner.h"

namespace {
const char* kUsage =
    "usage: shavings-sim [--data-dir DIR] [--seed N] [--script FILE] [--scene NAME]\n"
    "       shavings-sim [--data-dir DIR] --bot careful|naive --levels N [--seed N] --report FILE.json\n";

int WholeNumber(const std::string& flag, const std::string& v, unsigned long long max) {
  if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos || std::stoull(v) > max)
    throw std::runtime_error(flag + " expects a whole number up to " + std::to_string(max) + ", got \"" + v + "\"");
  return int(std::stoull(v));
}
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  sim::Options options;
  std::string script;
  std::optional<sim::BotOptions> bot;
  int levels = -1;
  std::string report;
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
      } else if (args[i] == "--bot" && i + 1 < args.size()) {
        const auto strategy = sim::BotStrategyFromName(args[++i]);
        if (!strategy) throw std::runtime_error("--bot expects careful or naive, got \"" + args[i] + "\"");
        bot = sim::BotOptions{.strategy = *strategy};
      } else if (args[i] == "--levels" && i + 1 < args.size()) {
        levels = WholeNumber("--levels", args[++i], 100000);
      } else if (args[i] == "--report" && i + 1 < args.size()) {
        report = args[++i];
      } else if (args[i] == "--script" && i + 1 < args.size()) {
        script = args[++i];
      } else {
        throw std::runtime_error("unknown or incomplete argument \"" + args[i] + "\"");
      }
    }
    if (bot && (levels < 1 || report.empty())) throw std::runtime_error("--bot needs --levels N (1 or more) and --report FILE");
    if (!bot && (levels >= 0 || !report.empty())) throw std::runtime_error("--levels and --report belong to --bot");
    if (bot && !script.empty()) throw std::runtime_error("--bot plays by itself; it takes no --script");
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
  if (bot) {
    bot->levels = levels;
    const nlohmann::json result = sim::Bot(runner, *bot).Play(options.seed);
    runner.Quit();
    std::ofstream out(report);
    out << result.dump(2) << '\n';
    if (!out) {
      std::fprintf(stderr, "shavings-sim: cannot write the report \"%s\"\n", report.c_str());
      return 1;
    }
    if (!result["completed"].get<bool>()) {
      std::fprintf(stderr, "shavings-sim: the bot stopped: %s\n", result.value("error", std::string("?")).c_str());
      return 1;
    }
    return 0;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines are not commands
    std::cout << runner.HandleLine(line) << '\n' << std::flush;
  }
  runner.Quit();
  return 0;
}
