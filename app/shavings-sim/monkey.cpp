/*
 * Plays random sessions of the game and checks after every command that its state still makes
 * sense. A seeded Player turns what the runner shows into JSON commands, and Run passes each one
 * to the runner between Invariants::Before and Invariants::After. The first non-empty answer from
 * After ends the run, and the commands sent so far become the script that reproduces it.
 * RunMonkeyJobs shares the session numbers among forked processes and merges their results, while
 * PlayChecked puts a written script through the same checks. Each session's seed comes from the
 * run's seed and the session number alone, so the split does not change what a session plays.
 */
#include "monkey.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <climits>
#include <random>
#include <sstream>
#include <stdexcept>

#if defined(__unix__)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "controls.h"
#include "engine/base/atomic_file.h"
#include "engine/core/engine.h"
#include "engine/store/tamper_store.h"
#include "engine/ui/ui_pointer.h"
#include "game/board/auto_merge.h"
#include "game/board/buy_button.h"
#include "game/board/gift.h"
#include "game/board/grid_controller.h"
#include "game/core/level_system.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/menu_manager.h"

using nlohmann::json;

namespace sim {

namespace {

// Phase times are counted in game frames and divided by this, so a slow machine does not trip the
// time limits: 300 frames are 5 seconds however long they took to run.
constexpr double kFrameRate = 60;
// The one error line a player's ordinary tap writes: the market's "not enough coins".
constexpr const char* kNotEnoughCoins = "Yeterli para yok!";

// Answers an empty string when "cmd" is missing or not a string, so odd script lines pass through
// the checks as ordinary commands.
std::string Cmd(const json& command) {
  auto it = command.find("cmd");
  return it != command.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Pressable(Runner& r, const std::string& name) {
  eng::Engine& e = r.engine();
  return PressRefusal(e.scene(), e.Get<eng::UiPointer>(), name).empty();
}

// The player can move on: a merge, a purchase, a gift box to open, or Drop with a scraper to drop.
bool WayForward(Runner& r) {
  const GridController* board = GridController::Ins().get();
  const BuyButton* buy = BuyButton::Ins().get();
  const LevelSystem* levels = LevelSystem::Ins().get();
  if (!board || !buy || !levels) return true;  // not the game scene
  if (board->GetOutoMergeList()) return true;
  // All three are needed: enough coins, an empty cell for the purchase, and a Buy button that a
  // finger could press now.
  if (levels->Coin() >= buy->priceNow && board->GetEmptyGrid() && Pressable(r, "Buy")) return true;
  for (const eng::Ref<Grid>& g : board->grids)
    if (const Grid* cell = g.get(); cell && cell->gift.Alive()) return true;
  return board->scraperCount() > 0 && Pressable(r, "Drop");
}

// Next was pressed: the black cover fades in and the next level loads.
bool Reloading() {
  // While the cover is up, Next cannot be pressed although nothing is wrong; the "won" check uses
  // this to avoid a false alarm.
  const MenuManager* menus = MenuManager::Ins().get();
  const eng::Image* cover = menus ? menus->BlackIMG.get() : nullptr;
  return cover && cover->gameObject().activeInHierarchy();
}

}  // namespace

// ---- the invariants ----

Invariants::Invariants(Runner& runner) : runner_(runner) { savedLevelFloor_ = ReadSaved().level; }

// Seconds a drop may take before it counts as undecided, growing with the work in it. With 10
// blocks in the deepest column and 5 scrapers it is 30 + 40 + 10 = 80.
double Invariants::DropDecisionBound(int deepestColumn, int scrapers) {
  constexpr double kAllowance = 30, kPerBlock = 4, kPerScraper = 2;
  return kAllowance + kPerBlock * deepestColumn + kPerScraper * scrapers;
}

// Reads the stores, not the running game, with the values a fresh save stands for: 50 coins and
// one level 1 scraper in the fifth cell. A missing or zero level counts as level 1.
Invariants::Saved Invariants::ReadSaved() {
  eng::Engine& e = runner_.engine();
  Saved s;
  s.level = std::max(1, e.tamperStore().GetInt(LevelSystem::kLevelNoKey, 0));
  s.coins = e.tamperStore().GetInt(LevelSystem::kCoinKey, 50);
  s.board = e.store().HasKey(GridController::kScrapersDataKey) ? e.tamperStore().GetIntArray(GridController::kScrapersDataKey, {0, 0, 0, 0, 1})
                                             : std::vector<int>{0, 0, 0, 0, 1};
  return s;
}

// Clearing the log ties any error found in After to this command. The save has to be read here for
// a restart, since After runs only once the game has already relaunched.
void Invariants::Before(const json& command) {
  log_.Clear();
  if (Cmd(command) == "restart") beforeRestart_ = ReadSaved();
}

// Answers the first rule broken by the command, or an empty string. Logged errors come first, then
// the relaunch against the save noted in Before, then the checks that hold after any command.
std::string Invariants::After(const json& command) {
  const std::string cmd = Cmd(command);
  // Without this, a script that sets a lower level would be reported as the game losing progress.
  if (cmd == "set") savedLevelFloor_ = ReadSaved().level;  // the script itself moved the level
  for (const eng::LogLine& line : log_.Lines())
    if (line.level == eng::LogLevel::Error && line.text != kNotEnoughCoins) return "an error was logged: " + line.text;
  log_.Clear();

  if (cmd == "restart") {
    // Forgetting the phase gives the relaunched game a fresh clock even when it comes back in a
    // phase of the same name.
    phase_.clear();
    stuckSince_ = -1;
    if (beforeRestart_) {
      const Saved was = *beforeRestart_;
      beforeRestart_.reset();
      const json s = runner_.State();
      if (s["level"] != was.level)
        return "the relaunch shows level " + s["level"].dump() + ", saved was " + std::to_string(was.level);
      if (s["coins"] != was.coins)
        return "the relaunch shows " + s["coins"].dump() + " coins, saved were " + std::to_string(was.coins);
      if (s["board"].is_array()) {
        // The saved board and the level's board may differ in size. With 7 cells shown, a saved
        // 0,0,0,0,1 is expected as 0,0,0,0,1,0,0; with 5 shown, only the first five saved values
        // are compared.
        std::vector<int> expected = was.board;
        expected.resize(s["board"].size(), 0);
        if (s["board"] != json(expected))
          return "the relaunch shows the board " + s["board"].dump() + ", saved was " + json(was.board).dump();
      }
    }
  }
  return CheckState();
}

std::string Invariants::CheckState() {
  eng::Engine& e = runner_.engine();
  const json s = runner_.State();
  const long long frame = e.clock().frameCount();

  // Coins and the saved state.
  if (s["coins"].is_number() && s["coins"].get<long long>() < 0) return "the coins are negative: " + s["coins"].dump();
  if (e.tamperStore().GetInt(LevelSystem::kCoinKey, 0) < 0) return "the saved coins are negative";
  if (e.store().HasKey(GridController::kScrapersDataKey)) {
    std::string why;
    const auto board = eng::TamperStore::DecodeIntArray(e.store().GetString(GridController::kScrapersDataKey), &why);
    if (!board) return "the saved board does not decode: " + why;
    const GridController* grid = GridController::Ins().get();
    // The upper limit is checked only while a grid exists to name it; values below -1 are refused
    // in any scene.
    for (int v : *board)
      if (v < -1 || (grid && v > grid->MaxScraperLevel())) return "the saved board holds " + std::to_string(v);
  }
  // The saved level may stay or rise but not fall; each check raises the floor to the level just
  // read.
  const int level = ReadSaved().level;
  if (level < savedLevelFloor_)
    return "the saved level went back from " + std::to_string(savedLevelFloor_) + " to " + std::to_string(level);
  savedLevelFloor_ = level;

  // The phases: each ends in time.
  const std::string phase = s["phase"].is_string() ? s["phase"].get<std::string>() : std::string();
  // The phase is compared only after a command, so its clock starts at the frame where the command
  // that brought it ended.
  if (phase != phase_) {
    phase_ = phase;
    phaseSince_ = frame;
    // The bound is fixed as the drop is first seen, so it does not shrink if blocks or scrapers
    // disappear during the drop.
    if (phase == "dropping") {
      int deepest = 0, scrapers = 0;
      for (const json& column : s["columns"]) {
        deepest = std::max(deepest, int(column["blocks"].size()));
        scrapers += int(column["pile"].size());
      }
      dropBound_ = DropDecisionBound(deepest, scrapers);
    }
  }
  const double seconds = double(frame - phaseSince_) / kFrameRate;
  if (phase == "dropping" && seconds > dropBound_)
    return "the drop is undecided after " + std::to_string(seconds) + " s (bound " + std::to_string(dropBound_) + " s)";
  if (phase == "won" && seconds > kOutcomeSeconds && !Pressable(runner_, "Next") && !Reloading())
    return "won " + std::to_string(seconds) + " s ago and Next is not on screen";
  if (phase == "returning" && seconds > kOutcomeSeconds)
    return "failed " + std::to_string(seconds) + " s ago and the board is not back";
  // A way forward may take a frame to show (Drop appears on the guide's next update); stuck is
  // when none has been on screen for a while.
  if (phase != "building" || seconds <= kSettleSeconds || WayForward(runner_)) {
    stuckSince_ = -1;
    return {};
  }
  if (stuckSince_ < 0) stuckSince_ = frame;
  if (double(frame - stuckSince_) / kFrameRate > kStuckSeconds)
    return "building with no way forward: no merge, no purchase, no gift box, no Drop with a scraper (board " +
           s["board"].dump() + ", coins " + s["coins"].dump() + ")";
  return {};
}

// ---- the restless player ----

namespace {

// Every choice draws from one generator, so the seed and the states the runner shows decide the
// whole session. Adding, removing or reordering a draw changes what every existing seed plays.
class Player {
 public:
  explicit Player(std::uint64_t seed) : rng_(seed) {}

  // The session's start: a first launch, or a level from 1 to 60 with a board, coins and buy
  // state a player could have, set through the store.
  std::vector<json> SetUp() {
    std::vector<json> lines;
    // No commands at all: the runner stays on its empty data folder, which is the first launch.
    if (Chance(0.15)) return lines;
    auto set = [&](const char* key, json value) {
      json c = {{"cmd", "set"}, {"key", key}};
      c[value.is_string() ? "string" : "int"] = value;
      lines.push_back(c);
    };
    if (Chance(0.85)) set(TutorialManager::kSaveKey, 0);
    set(LevelSystem::kLevelNoKey, Between(1, 60));
    // One draw picks the purse: 10% have no coins, 10% have 50, 8% are within 600 of INT_MAX,
    // where a larger gain would pass the int range, and the other 72% have 0 to 3000.
    const double coins = Unit();
    set(LevelSystem::kCoinKey, coins < 0.1 ? 0 : coins < 0.2 ? 50 : coins < 0.28 ? INT_MAX - Between(0, 600) : Between(0, 3000));
    std::string board;
    bool scraper = false;
    const int cells = Between(5, 20);
    for (int i = 0; i < cells; ++i) {
      int v = 0;
      // About 45% of cells get a scraper, 3.3% (6% of the remaining 55%) get -1, and the rest stay
      // empty.
      if (Chance(0.45)) v = Between(1, 10);
      else if (Chance(0.06)) v = -1;
      // At least one scraper within the five cells every level has: the restore ignores the
      // cells a level lacks, and a board with nothing on it and no coins is no state of play.
      if (i == 4 && !scraper && v <= 0) v = Between(1, 10);
      scraper = scraper || v > 0;
      // Each value is followed by a bar, the last one too: 0, 3, -1 becomes "0|3|-1|".
      board += std::to_string(v) + "|";
    }
    set(GridController::kScrapersDataKey, board);
    if (Chance(0.5)) set(BuyButton::kTierKey, Between(0, 12));
    if (Chance(0.4)) {
      set(AutoMerge::kPacksKey, Between(0, 3));
      set(AutoMerge::kMergesLeftKey, Between(0, 5));
    }
    // The relaunch makes the game load the values just set. It is also checked: Before reads them
    // from the store, and After expects the game to show them.
    lines.push_back({{"cmd", "restart"}});
    return lines;
  }

  // One step of a restless player, on what the runner shows now.
  std::vector<json> Step(Runner& runner) {
    // One draw is compared with rising limits, so each branch's share is the gap to the limit
    // before it: 14% taps, 16% drags, 5% drags to the trash, 5% touches, 30% control presses, 10%
    // frames, 8% seconds, 7% waits, 5% restarts. Without a board the cell branches are skipped and
    // touches take the whole first 40%.
    const json s = runner.State();
    const int cells = s["board"].is_array() ? int(s["board"].size()) : 0;
    const double r = Unit();
    auto cell = [&] { return Between(0, std::max(cells, 1) - 1); };
    if (cells > 0 && r < 0.14) return {{{"cmd", "tap"}, {"cell", cell()}}};
    if (cells > 0 && r < 0.30) return {{{"cmd", "drag"}, {"from", cell()}, {"to", cell()}}};
    if (cells > 0 && r < 0.35) return {{{"cmd", "drag"}, {"from", cell()}, {"to", "trash"}}};
    if (r < 0.40) {
      // A touch on empty space, or anywhere at all.
      const json x = Between(0, 1080), y = Between(0, 1920);
      return {{{"cmd", "pointer"}, {"action", "down"}, {"x", x}, {"y", y}},
              {{"cmd", "frames"}, {"n", Between(1, 5)}},
              {{"cmd", "pointer"}, {"action", "up"}, {"x", x}, {"y", y}}};
    }
    if (r < 0.70) {
      const std::vector<std::string> shown = ShownControls(runner.engine().scene());
      // Keeps the step from picking out of an empty list, and still lets the game move on.
      if (shown.empty()) return {{{"cmd", "frames"}, {"n", 10}}};
      // The controls that matter most get more presses than the settings and the market.
      std::string name = shown[std::size_t(Between(0, int(shown.size()) - 1))];
      // These names are used whether or not they are on screen. A press the runner refuses is no
      // failure, since Run does not look at its answer.
      if (Chance(0.5)) {
        static const char* const kMain[] = {"Drop", "Buy", "AutoMerge", "Next", "Retry"};
        name = kMain[Between(0, 4)];
      }
      json press = {{"cmd", "ui"}, {"name", name}};
      if (Chance(0.15)) return {press, {{"cmd", "frames"}, {"n", Between(1, 5)}}, press};  // a double press
      return {press};
    }
    if (r < 0.80) return {{{"cmd", "frames"}, {"n", Between(1, 60)}}};
    if (r < 0.88) return {{{"cmd", "seconds"}, {"s", Between(1, 4)}}};
    if (r < 0.95) return {{{"cmd", "until"}, {"phase", "building"}, {"max_s", 20}}};
    return {{{"cmd", "restart"}}};
  }

 private:
  // The top 53 bits fill a double exactly, giving 0 up to but not including 1. Written by hand
  // because the standard distributions may give different numbers in different libraries, while
  // mt19937_64 itself is fixed.
  double Unit() { return double(rng_() >> 11) * 0x1.0p-53; }
  bool Chance(double p) { return Unit() < p; }
  // Both ends are included: Between(1, 4) takes a remainder of 0 to 3 and adds 1. hi must not be
  // below lo, as hi = lo - 1 would divide by zero.
  int Between(int lo, int hi) { return lo + int(rng_() % std::uint64_t(hi - lo + 1)); }

  std::mt19937_64 rng_;
};

// Seed 1, session 2 gives 1000005. The multiplier keeps the sessions of neighbouring seeds apart
// while session numbers stay below it, and overflow just wraps, as the type is unsigned.
std::uint64_t RunnerSeed(std::uint64_t seed, long long session) {
  return seed * 1000003ULL + std::uint64_t(session);
}

// One line through the runner with the invariants around it; the broken one, or empty.
std::string Run(Runner& runner, Invariants& invariants, const json& command, std::string& line) {
  // The exact text sent is handed back through line, so the recorded script replays the same
  // commands.
  line = command.dump();
  invariants.Before(command);
  runner.HandleLine(line);
  return invariants.After(command);
}

// Where a run's sessions keep their data folders: a folder of its own on the memory file system
// when asked and there is one, else the work folder. Removed with what is in it at the end.
class SessionsFolder {
 public:
  explicit SessionsFolder(const MonkeyOptions& options) : path_(options.workDir) {
#if defined(__linux__)
    static const std::filesystem::path kMemory = "/dev/shm";
    std::error_code ec;
    if (options.sessionsInMemory && std::filesystem::is_directory(kMemory, ec) && access(kMemory.c_str(), W_OK) == 0) {
      // The process id separates runs in different processes, and the counter separates runs
      // within one.
      static std::atomic<unsigned> runs{0};
      const std::filesystem::path mine =
          kMemory / ("shavings-monkey-" + std::to_string(getpid()) + "-" + std::to_string(runs++));
      // create_directories answers false for a folder that already exists, so a leftover one is
      // neither used nor removed; the work folder serves instead.
      if (std::filesystem::create_directories(mine, ec) && !ec) {
        path_ = mine;
        own_ = true;
      }
    }
#endif
  }
  ~SessionsFolder() {
    std::error_code ec;
    // Only a folder made here is deleted, never the caller's work folder. The error code form
    // keeps the destructor from throwing.
    if (own_) std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the same folder a second time, perhaps while the first is still in use.
  SessionsFolder(const SessionsFolder&) = delete;
  SessionsFolder& operator=(const SessionsFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool own_ = false;
};

}  // namespace

MonkeyResult RunMonkey(const MonkeyOptions& options) {
  MonkeyResult result;
  const SessionsFolder folder(options);
  // sessions is the last session number, itself included, not a count from first. With first 2,
  // stride 4 and sessions 10 it plays 2, 6 and 10.
  for (long long session = options.first; session <= options.sessions; session += std::max(1LL, options.stride)) {
    const std::filesystem::path dir = folder.path() / ("session-" + std::to_string(session));
    // Clears what an interrupted run may have left, so that the session starts from a fresh save.
    std::filesystem::remove_all(dir);
    const std::uint64_t runnerSeed = RunnerSeed(options.seed, session);
    Player player(runnerSeed);
    MonkeyFailure failure;
    {
      Runner runner({.dataDir = dir, .seed = runnerSeed, .data = options.data, .scene = "MainScene"});
      Invariants invariants(runner);
      auto play = [&](const std::vector<json>& commands) {
        for (const json& c : commands) {
          std::string line;
          const std::string broken = Run(runner, invariants, c, line);
          // Recorded before the result is looked at, so the command that broke the rule is the
          // script's last line.
          failure.script.push_back(line);
          if (!broken.empty()) {
            failure.broken = broken;
            return false;
          }
        }
        return true;
      };
      // The set-up commands are checked like any others; a break there skips the steps.
      bool clean = play(player.SetUp());
      for (int step = 0; clean && step < options.steps; ++step) {
        clean = play(player.Step(runner));
        ++result.steps;
      }
      runner.Quit();
      ++result.sessions;
      if (!clean) {
        failure.session = session;
        // The step is the number of the breaking line in the script, set-up lines included, not
        // the count of Step calls.
        failure.step = static_cast<long long>(failure.script.size());
        failure.runnerSeed = runnerSeed;
        result.failure = failure;
      }
    }
    // The inner block has ended, so the runner is destroyed before its data folder goes.
    std::filesystem::remove_all(dir);
    if (result.failure) break;
  }
  return result;
}

namespace {

// The form in which a child process hands its result to the parent; the keys must match those in
// FromJson, which throws when one is missing. A null failure means that no rule broke.
json ToJson(const MonkeyResult& r) {
  json j = {{"sessions", r.sessions}, {"steps", r.steps}, {"failure", nullptr}};
  if (r.failure)
    j["failure"] = {{"session", r.failure->session}, {"step", r.failure->step}, {"runnerSeed", r.failure->runnerSeed},
                    {"broken", r.failure->broken}, {"script", r.failure->script}};
  return j;
}

MonkeyResult FromJson(const json& j) {
  MonkeyResult r{.sessions = j.at("sessions").get<long long>(), .steps = j.at("steps").get<long long>(), .failure = {}};
  if (const json& f = j.at("failure"); f.is_object())
    r.failure = MonkeyFailure{.session = f.at("session").get<long long>(), .step = f.at("step").get<long long>(),
                              .runnerSeed = f.at("runnerSeed").get<std::uint64_t>(),
                              .broken = f.at("broken").get<std::string>(),
                              .script = f.at("script").get<std::vector<std::string>>()};
  return r;
}

}  // namespace

// Children share no memory with the parent, so each leaves its result in a job file in the work
// folder. The parent waits for all of them in turn and adds up the parts.
MonkeyResult RunMonkeyJobs(const MonkeyOptions& options, int jobs) {
#if defined(__unix__)
  if (jobs <= 1) return RunMonkey(options);
  std::filesystem::create_directories(options.workDir);
  std::vector<pid_t> children;
  for (int k = 0; k < jobs; ++k) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start a monkey process");
    if (pid == 0) {
      MonkeyOptions mine = options;
      // Deals the sessions out in turn: with first 1, stride 1 and 4 jobs, the child with k = 2
      // plays 3, 7, 11 and so on.
      mine.first = options.first + k * options.stride;
      mine.stride = options.stride * jobs;
      mine.workDir = options.workDir / ("job-" + std::to_string(k));
      int code = 1;
      // Nothing may escape from here, or the child would go on running the parent's code; any
      // exception leaves the exit code at 1.
      try {
        const json result = ToJson(RunMonkey(mine));
        std::filesystem::remove_all(mine.workDir);
        code = eng::WriteFileAtomically(options.workDir / ("job-" + std::to_string(k) + ".json"), result.dump()).empty() ? 0 : 1;
      } catch (...) {
      }
      // Ends the child without running exit handlers or flushing output buffers copied from the
      // parent, which could otherwise be printed twice.
      std::_Exit(code);
    }
    children.push_back(pid);
  }
  MonkeyResult total;
  for (int k = 0; k < jobs; ++k) {
    int status = 0;
    waitpid(children[std::size_t(k)], &status, 0);
    const std::filesystem::path file = options.workDir / ("job-" + std::to_string(k) + ".json");
    std::ifstream in(file);
    // A child killed by a signal, one that reported an error and one without a result file all
    // stop the run, so lost sessions are not counted as passed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !in)
      throw std::runtime_error("monkey process " + std::to_string(k) + " ended without its result");
    const MonkeyResult part = FromJson(json::parse(in));
    std::filesystem::remove(file);
    total.sessions += part.sessions;
    total.steps += part.steps;
    // Each child stops at its own first failure, so the lowest session among them is the one a
    // single process would have met first.
    if (part.failure && (!total.failure || part.failure->session < total.failure->session)) total.failure = part.failure;
  }
  return total;
#else
  (void)jobs;
  return RunMonkey(options);
#endif
}

// Gives both seeds: the run's seed names the random-play run, while the runner's seed is the one
// to pass when replaying the script.
std::string DescribeFailure(const MonkeyFailure& f, std::uint64_t seed) {
  std::ostringstream out;
  out << "monkey: seed " << seed << ", session " << f.session << ", step " << f.step << ": " << f.broken << "\n"
      << "reproduce from a fresh data folder: shavings-sim --data-dir DIR --seed " << f.runnerSeed
      << " --script SCRIPT, with SCRIPT:\n";
  for (const std::string& line : f.script) out << line << "\n";
  return out.str();
}

// Answers the first break as "line N: ...", counting from 1 with blank lines included, or an empty
// string when the script holds. Unlike RunMonkey it does not clear dataDir, so the caller decides
// which save the script starts from.
std::string PlayChecked(const std::vector<std::string>& script, std::uint64_t runnerSeed,
                        const std::filesystem::path& dataDir, std::shared_ptr<const GameData> data) {
  Runner runner({.dataDir = dataDir, .seed = runnerSeed, .data = std::move(data), .scene = "MainScene"});
  Invariants invariants(runner);
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i].find_first_not_of(" \t\r") == std::string::npos) continue;
    json command;
    try {
      command = json::parse(script[i]);
    } catch (const json::exception&) {
      return "line " + std::to_string(i + 1) + ": not a JSON command";
    }
    std::string line;
    const std::string broken = Run(runner, invariants, command, line);
    if (!broken.empty()) return "line " + std::to_string(i + 1) + ": " + broken;
  }
  runner.Quit();
  return {};
}

}  // namespace sim
