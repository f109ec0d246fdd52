// shavings-sim [--data-dir DIR] [--seed N] [--script FILE] [--dev]: the automation runner.
// shavings-sim --monkey [--seed N] --sessions K [--steps S] [--jobs J]: the random-play test.
// shavings-sim --bot STRATEGY --levels N [--seed S] --report FILE.json: the balance bot.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

#include "bot.h"
#include "engine/base/atomic_file.h"
#include "engine/store/data_dir.h"
#include "game/scene/game_data.h"
#include "monkey.h"
#include "sim_runner.h"

namespace {
const char* kUsage =
    "usage: shavings-sim [--data-dir DIR] [--seed N] [--script FILE] [--scene NAME] [--dev]\n"
    "       shavings-sim --monkey [--data-dir DIR] [--seed N] --sessions K [--steps S] [--jobs J]\n"
    "       shavings-sim --bot careful|naive --levels N [--data-dir DIR] [--seed N] --report FILE.json\n";

// Takes digits only, so a sign is refused and no flag can yield a negative number; main relies on
// that for its -1 defaults. Eighteen digits stay below 10^18, under the long long limit of about
// 9.22 * 10^18, so stoll cannot overflow. The empty check is needed because find_first_not_of
// finds nothing wrong in an empty string.
long long WholeNumber(const std::string& flag, const std::string& v) {
  if (v.empty() || v.size() > 18 || v.find_first_not_of("0123456789") != std::string::npos)
    throw std::runtime_error(flag + " expects a whole number, got \"" + v + "\"");
  return std::stoll(v);
}

// The random-play test: its summary, or the first broken invariant with its script; 1 then.
int Monkey(const sim::Options& options, long long sessions, int steps, int jobs) {
  sim::MonkeyOptions monkey{.seed = options.seed, .sessions = sessions, .steps = steps,
                            .workDir = options.dataDir / "monkey", .data = options.data};
  // The steady clock keeps the wall time right even if the system clock is changed during a long
  // run.
  const auto start = std::chrono::steady_clock::now();
  const sim::MonkeyResult result = sim::RunMonkeyJobs(monkey, jobs);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (result.failure) std::fputs(sim::DescribeFailure(*result.failure, options.seed).c_str(), stdout);
  std::printf("monkey: seed %llu, %lld sessions, %lld steps, %.1f s wall, %s\n",
              static_cast<unsigned long long>(options.seed), result.sessions, result.steps, wall,
              result.failure ? "1 broken invariant" : "no broken invariant");
  return result.failure ? 1 : 0;
}

// The balance bot: its report written, 1 when it could not win every level.
int Bot(sim::Runner& runner, sim::BotOptions bot, std::uint64_t seed, const std::string& report) {
  // The sim:: prefix is needed: inside this function the plain name Bot means the function itself.
  const nlohmann::json result = sim::Bot(runner, bot).Play(seed);
  runner.Quit();
  // Written before "completed" is looked at, so a run that stopped early still leaves its report,
  // with the levels played and the error.
  const std::string error = eng::WriteFileAtomically(report, result.dump(2) + "\n");
  if (!error.empty()) {
    std::fprintf(stderr, "shavings-sim: cannot write the report \"%s\": %s\n", report.c_str(), error.c_str());
    return 1;
  }
  if (!result["completed"].get<bool>()) {
    std::fprintf(stderr, "shavings-sim: the bot stopped: %s\n", result.value("error", std::string("?")).c_str());
    return 1;
  }
  return 0;
}
}

// Exit status 2 covers bad arguments, an unreadable script, a runner that cannot be made and a
// random-play run that throws. Status 1 covers game data that does not load, a broken invariant
// and a bot run that failed or could not write its report.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("shavings-sim %s\n", SHAVINGS_VERSION);
    return 0;
  }
  sim::Options options;
  std::string script;
  bool monkey = false;
  // -1 stands for "not given". WholeNumber never returns it, so the checks after the loop can tell
  // a missing flag from an explicit 0.
  long long sessions = -1;
  int steps = 30;
  int jobs = 1;
  std::optional<sim::BotOptions> bot;
  long long levels = -1;
  std::string report;
  try {
    // Must run before the loop, which has no branch for --data-dir and would refuse it as unknown.
    auto dir = eng::TakeDataDirArg(args);
    options.dataDir = dir ? *dir : eng::DefaultDataDir();
    // A flag that needs a value matches only when another argument follows. As the last argument
    // it falls to the final branch, hence "unknown or incomplete" there. The next argument is
    // taken as the value whatever it looks like.
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--help" || args[i] == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      }
      if (args[i] == "--seed" && i + 1 < args.size()) {
        const std::string& v = args[++i];
        // Nineteen digits are at most 10^19 - 1, below 2^64 (about 1.8 * 10^19), so stoull always
        // fits.
        if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos)
          throw std::runtime_error("--seed expects a whole number, got \"" + v + "\"");
        options.seed = std::stoull(v);
      } else if (args[i] == "--scene" && i + 1 < args.size()) {
        options.scene = args[++i];
      } else if (args[i] == "--script" && i + 1 < args.size()) {
        script = args[++i];
      } else if (args[i] == "--bot" && i + 1 < args.size()) {
        const auto strategy = sim::BotStrategyFromName(args[++i]);
        if (!strategy) throw std::runtime_error("--bot expects careful or naive, got \"" + args[i] + "\"");
        bot = sim::BotOptions{.strategy = *strategy};
      } else if (args[i] == "--levels" && i + 1 < args.size()) {
        // The cap keeps the later conversion to int exact.
        levels = std::min<long long>(WholeNumber("--levels", args[++i]), 100000);
      } else if (args[i] == "--report" && i + 1 < args.size()) {
        report = args[++i];
      } else if (args[i] == "--dev") {
        options.developmentKeys = true;  // the "key" command presses R, D, O, B
      } else if (args[i] == "--monkey") {
        monkey = true;
      } else if (args[i] == "--sessions" && i + 1 < args.size()) {
        sessions = WholeNumber("--sessions", args[++i]);
      } else if (args[i] == "--jobs" && i + 1 < args.size()) {
        // Out-of-range counts are pulled in rather than refused: 0 becomes 1 and 500 becomes 64.
        jobs = int(std::clamp<long long>(WholeNumber("--jobs", args[++i]), 1, 64));
      } else if (args[i] == "--steps" && i + 1 < args.size()) {
        steps = int(std::min<long long>(WholeNumber("--steps", args[++i]), 100000));
      } else {
        throw std::runtime_error("unknown or incomplete argument \"" + args[i] + "\"");
      }
    }
    // Flag combinations are checked only after the whole line is read, so the flags may come in
    // any order.
    if (monkey && sessions < 0) throw std::runtime_error("--monkey needs --sessions K");
    if (!monkey && sessions >= 0) throw std::runtime_error("--sessions is for --monkey");
    if (bot && (levels < 1 || report.empty())) throw std::runtime_error("--bot needs --levels N (1 or more) and --report FILE");
    if (!bot && (levels >= 0 || !report.empty())) throw std::runtime_error("--levels and --report belong to --bot");
    if (bot && (monkey || !script.empty())) throw std::runtime_error("--bot plays by itself; it takes no --script or --monkey");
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
  // Refers to either std::cin or file, so file has to live as long as the command loop below.
  std::istream& in = script.empty() ? std::cin : file;

  try {
    options.data = LoadGameData(DefaultGameDataDir());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings-sim: %s\n", e.what());
    return 1;
  }
  // Handled before a runner is made, because each random-play session builds its own, possibly in
  // a forked process.
  if (monkey) {
    try {
      return Monkey(options, sessions, steps, jobs);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "shavings-sim: %s\n", e.what());
      return 2;
    }
  }
  // Held by pointer so that construction can sit inside the try block while the runner lives on
  // after it.
  std::unique_ptr<sim::Runner> made;
  try {
    made = std::make_unique<sim::Runner>(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings-sim: %s\n", e.what());
    return 2;
  }
  sim::Runner& runner = *made;
  if (bot) {
    // Set here rather than at --bot, since --levels may come before or after it and --bot replaces
    // the whole options value.
    bot->levels = int(levels);
    return Bot(runner, *bot, options.seed, report);
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines are not commands
    // One answer line per command, flushed at once, so a program driving this through a pipe can
    // read the answer before it sends the next command.
    std::cout << runner.HandleLine(line) << '\n' << std::flush;
  }
  runner.Quit();
  return 0;
}
