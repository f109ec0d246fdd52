#pragma once
// The automation runner: the real game, headless, at exactly 1/60 s per frame, driven by one
// JSON command per line and answering exactly one JSON line per command:
//   {"ok":true,...} or {"ok":false,"error":"..."}.
// Tests, bots, QA scripts and balance runs speak this protocol; its names are a public interface.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/log/log.h"

// Declared only: a user of the runner includes what it reads of the engine, the game or JSON.
namespace eng {
class Engine;
}
struct GameData;

namespace sim {

// What the runner's engines are shown on besides standard output: the window attaches to each
// engine the runner starts (its Tick then draws every frame) and adds commands of its own (a
// screenshot). The headless runner has none.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual void Started(eng::Engine&) {}   // after each start-up (the first, and every restart)
  virtual void Stopping(eng::Engine&) {}  // before that engine goes
  // Answers a command the runner does not know into `answer` and says true, or says false to
  // let the runner answer "unknown command".
  virtual bool Command(const std::string& /*cmd*/, const nlohmann::json& /*command*/, eng::Engine&,
                       nlohmann::json& /*answer*/) {
    return false;
  }
};

struct Options {
  std::filesystem::path dataDir;  // the save store and the install secret live here
  std::uint64_t seed = 1;
  std::shared_ptr<const GameData> data;  // the authored assets; loaded from the default folder when null
  std::string scene = "MainScene";        // --scene: a demo scene of a stand-alone module instead
  bool echoLog = false;                   // also print the game's log lines (the browser's console)
  bool sound = false;                     // heard through OpenAL (the browser); otherwise only recorded
  bool pictures = false;                  // drawn (the window, the browser): pictures painted at start
  bool developmentKeys = false;           // --dev: the "key" command presses the development keys
  Driver* driver = nullptr;               // outlives the runner
};

class Runner {
 public:
  explicit Runner(Options options);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // One command line in, one JSON line out (no newline). Never throws.
  std::string HandleLine(std::string_view line);
  nlohmann::json Handle(const nlohmann::json& command);
  // End of input: the quit step.
  void Quit();

  eng::Engine& engine() { return *engine_; }
  nlohmann::json State();
  void AddEconomy(nlohmann::json& s);  // the economy part of State

 private:
  void Boot();
  void Shutdown();
  void Frames(long long n);  // Ticks; a quit request ends the command with "the game has quit"

  Options options_;
  eng::LogCapture log_{options_.echoLog};
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace sim
