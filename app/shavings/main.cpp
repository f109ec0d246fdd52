// The game: a 720x1280 portrait window when one can be opened, otherwise (or with --headless)
// the headless loop, saying so in one line. --script plays the automation runner's commands
// against the window instead of a player.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app_icon.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/store/data_dir.h"
#include "game/core/level_system.h"
#include "game/scene/game_launch.h"
#include "platform/headless/headless_loop.h"
#ifdef SHAVINGS_HAS_WINDOW
#include "platform/glfw/glfw_window.h"
#include "platform/glfw/window_loop.h"
#include "data_watcher.h"
#include "window_driver.h"
#endif

#ifndef SHAVINGS_VERSION
// Only a fallback for a build that defines no version; --version prints it.
#define SHAVINGS_VERSION "unknown"
#endif

namespace {

// A new folder under the system's temporary folder, removed with the object.
struct TempDataDir {
  std::filesystem::path path;
  TempDataDir() {
    // mkdtemp replaces the six X's in place, so after the call pattern holds the name of the
    // folder really made.
    std::string pattern = (std::filesystem::temp_directory_path() / "shavings-level-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw eng::DataError("cannot make a temporary data folder in " + std::filesystem::temp_directory_path().string());
    path = pattern;
  }
  ~TempDataDir() {
    // The error code keeps a failed removal from throwing out of the destructor; the folder is
    // then simply left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const char* kUsage =
    "usage: shavings [--data-dir PATH] [--assets DIR] [--frames N] [--seed N] [--headless]\n"
    "                [--screenshot FILE] [--script FILE [--sound]] [--size WxH] [--level N] [--language CODE]\n"
    "                [--dev] [--version]\n"
    "  --data-dir PATH  where the save store lives (default: $XDG_DATA_HOME/shavings)\n"
    "  --assets DIR     the game's data folder with tuning/ and levels/ (default: $SHAVINGS_DATA,\n"
    "                   the installed one beside the executable, or the source tree's)\n"
    "  --level N        start at level N: in a fresh data folder, removed at exit, unless\n"
    "                   --data-dir names one (whose stored level it then sets)\n"
    "  --language CODE  show the texts of data/texts/CODE.json (English where it has none; default en)\n"
    "  --frames N       frames to run (headless default 600, 10 s of game time; window: until closed)\n"
    "  --headless       no window: fixed 1/60 s frames\n"
    "  --screenshot FILE  render --frames frames (default 1) in the window, save the last as a PNG, exit\n"
    "  --seed N         seed of the random source\n"
    "  --script FILE    run the automation runner's commands (one JSON object a line, as shavings-sim\n"
    "                   reads them, plus {\"cmd\":\"screenshot\",\"file\":...}) in the window, answers\n"
    "                   on standard output, then exit\n"
    "  --sound          with --script: play the sound through the audio device, the frames paced\n"
    "                   to the clock (so the mix can be heard or recorded as a player hears it)\n"
    "  --size WxH       the window's size in pixels (default 720x1280)\n"
    "  --msaa N         multisampling samples, 1 for none (default 4, or what the GL gives)\n"
    "  --dev            the development keys: R respawns the blocks, D strikes the boss, O opens\n"
    "                   the chests, B starts the finish run (never in a player's launch)\n"
    "  --version        the game's version\n"
    "  --write-icon FILE [SIZE]  write the game's icon as a SIZE x SIZE PNG (16 to 1024, default 256)\n"
    "                   and exit\n"
    "In the window an edited level, tuning or text file of the data folder is loaded again as soon as it\n"
    "is saved (or when L is pressed, with --dev), and a line at the bottom says so.\n";

// Accepts plain digits only, so signs, spaces and an empty text are refused, while leading zeros
// pass ("007" is 7). The limit of 18 characters keeps std::stoll from overflowing: the largest
// text, eighteen nines, is below 2^63. When the number is above max the answer is false but out
// has already been written, so callers must look at the result first.
bool ParseCount(const std::string& text, long long max, long long& out) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  out = std::stoll(text);
  return out <= max;
}

// "WxH" with both between 64 and 8192 pixels.
bool ParseSize(const std::string& text, int& w, int& h) {
  // Splits at the first 'x': "720x1280" gives 720 and 1280, while "1x2x3" fails because "2x3" is
  // not all digits.
  const auto x = text.find('x');
  long long a = 0, b = 0;
  if (x == std::string::npos || !ParseCount(text.substr(0, x), 8192, a) || !ParseCount(text.substr(x + 1), 8192, b))
    return false;
  // Written before the lower bound is checked, so "10x10" answers false with both already set to
  // 10; the caller must give up on false and not go on with the old size.
  w = int(a);
  h = int(b);
  return w >= 64 && h >= 64;
}

#ifdef SHAVINGS_HAS_WINDOW
// Plays a script through the window, one answer line per command, like shavings-sim.
int RunScript(std::istream& in, const std::filesystem::path& dataDir, std::uint64_t seed,
              std::shared_ptr<const GameData> data, bool developmentKeys, platform::GlfwWindow& window,
              bool sound) {
  // Declared before the runner so that it is destroyed after it: the runner keeps a pointer to the
  // driver.
  WindowDriver driver(window);
  window.SetPaced(sound);  // heard in real time, not as fast as the frames come
  std::unique_ptr<sim::Runner> runner;
  try {
    runner = std::make_unique<sim::Runner>(
        sim::Options{.dataDir = dataDir, .seed = seed, .data = std::move(data), .sound = sound, .pictures = true,
                     .developmentKeys = developmentKeys, .driver = &driver});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings: %s\n", e.what());
    return 1;
  }
  std::string line;
  // The window is looked at after the line is read, so a line read once the window has closed is
  // dropped unanswered.
  while (std::getline(in, line) && !window.closed()) {
    // '\r' is in the set so that an empty line of a file with CRLF line ends counts as blank too.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines are not commands
    // Flushed after each answer, so a program reading through a pipe can wait for one answer
    // before it goes on.
    std::cout << runner->HandleLine(line) << '\n' << std::flush;
  }
  // Runs while the driver and the window still exist, both of which the runner's engine may need
  // as it stops.
  runner->Quit();
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::filesystem::path dataDir;
  int frames = 600;
  // framesGiven tells a typed --frames from the default of 600, which is meant for the headless
  // loop only; a window without the option picks its own count.
  bool framesGiven = false, headless = false, developmentKeys = false, scriptSound = false;
  std::filesystem::path screenshot, script;
  int width = 720, height = 1280, samples = 4;
  unsigned long long seed = 5489u;
  std::filesystem::path assets = DefaultGameDataDir();
  int startLevel = 0;
  bool freshDataDir = false;
  std::string language = TextTable::kDefaultLanguage;
  try {
    // A pass of its own, so --version answers wherever it stands, even beside arguments that the
    // later checks would refuse.
    for (const std::string& a : args)
      if (a == "--version") {
        std::printf("shavings %s\n", SHAVINGS_VERSION);
        return 0;
      }
    // Recognised only as the first argument, and finished before any game data is loaded or a game
    // started. Anywhere else it falls through to the unknown argument error.
    if (!args.empty() && args[0] == "--write-icon") {
      long long size = 256;
      if (args.size() < 2 || args.size() > 3 || args[1].empty()) throw eng::DataError("--write-icon expects a file name and a size");
      if (args.size() == 3 && (!ParseCount(args[2], 1024, size) || size < 16))
        throw eng::DataError("--write-icon expects a size from 16 to 1024 pixels, got \"" + args[2] + "\"");
      // Has its own handler because a file that cannot be written is a failed run (exit code 1, no
      // usage text), while the outer handler is for wrong arguments (exit code 2 with the usage).
      try {
        WriteGameIconPng(args[1], int(size));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "shavings: %s\n", e.what());
        return 1;
      }
      return 0;
    }
    // Takes the option out of args, so the loop below need not know it; an empty result means that
    // it was not given.
    auto dir = eng::TakeDataDirArg(args);
    dataDir = dir ? *dir : eng::DefaultDataDir();
    // True when no --data-dir was given; it does not say that the folder is new. Together with
    // --level it leads to the temporary folder below.
    freshDataDir = !dir;
    // Each option with a value also asks for a following argument, which it then skips. Without
    // one, as in a final "--script", no branch matches and the last else reports the argument as
    // incomplete. --help is answered in its turn, so a wrong argument before it is reported first.
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      long long n = 0;
      if (a == "--help" || a == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      } else if (a == "--headless") {
        headless = true;
      } else if (a == "--dev") {
        developmentKeys = true;
      } else if (a == "--screenshot" && i + 1 < args.size()) {
        screenshot = args[++i];
        if (screenshot.empty()) throw eng::DataError("--screenshot expects a file name");
      } else if (a == "--script" && i + 1 < args.size()) {
        script = args[++i];
        if (script.empty()) throw eng::DataError("--script expects a file name");
      } else if (a == "--sound") {
        scriptSound = true;
      } else if (a == "--msaa" && i + 1 < args.size()) {
        if (!ParseCount(args[i + 1], 16, n) || n < 1)
          throw eng::DataError("--msaa expects a sample count from 1 to 16, got \"" + args[i + 1] + "\"");
        samples = int(n);
        ++i;
      } else if (a == "--size" && i + 1 < args.size()) {
        if (!ParseSize(args[i + 1], width, height))
          throw eng::DataError("--size expects WIDTHxHEIGHT in pixels (64 to 8192), got \"" + args[i + 1] + "\"");
        ++i;
      } else if (a == "--assets" && i + 1 < args.size()) {
        assets = args[++i];
      } else if (a == "--language" && i + 1 < args.size()) {
        language = args[++i];
      } else if (a == "--level" && i + 1 < args.size()) {
        // The upper limit also keeps the cast to int exact; zero passes ParseCount and is refused
        // by n < 1.
        if (!ParseCount(args[i + 1], 1000000, n) || n < 1)
          throw eng::DataError("--level expects a level number from 1 to 1000000, got \"" + args[i + 1] + "\"");
        startLevel = int(n);
        ++i;
      } else if ((a == "--frames" || a == "--seed") && i + 1 < args.size()) {
        // Frames stop at 100000000, which fits an int. For the seed the 18 digits that ParseCount
        // allows are the tighter limit, since 999999999999999999 is below 2^62.
        if (!ParseCount(args[i + 1], a == "--frames" ? 100000000 : (1LL << 62), n))
          throw eng::DataError(a + " expects a whole number, got \"" + args[i + 1] + "\"");
        if (a == "--frames") {
          frames = int(n);
          framesGiven = true;
        } else {
          seed = (unsigned long long)n;
        }
        ++i;
      } else {
        throw eng::DataError("unknown or incomplete argument \"" + a + "\"");
      }
    }
    // Combinations are checked after the whole line is read, so the order of the options does not
    // matter.
    if (headless && !screenshot.empty()) throw eng::DataError("--screenshot needs the window, not --headless");
    if (headless && !script.empty()) throw eng::DataError("--script needs the window; shavings-sim runs scripts headless");
    if (!script.empty() && !screenshot.empty()) throw eng::DataError("--script and --screenshot do not go together");
    if (scriptSound && script.empty()) throw eng::DataError("--sound goes with --script (the game itself is always heard)");
    if (!script.empty() && startLevel > 0) throw eng::DataError("--level does not go with --script (the script sets its own level)");
  } catch (const std::exception& e) {
    // A wrong command line exits with 2 and shows the usage; the failures further down print their
    // message alone.
    std::fprintf(stderr, "shavings: %s\n%s", e.what(), kUsage);
    return 2;
  }

  std::shared_ptr<const GameData> data;
  try {
    // Loaded once, before a temporary folder, a game or a window exists, so broken data ends the
    // launch with nothing to undo. The pointer is shared with the game and, for a script, with the
    // runner.
    data = LoadGameData(assets, language);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings: %s\n", e.what());
    return 1;
  }
#ifdef SHAVINGS_HAS_WINDOW
  std::ifstream scriptFile;
  if (!script.empty()) {
    // Opened before the game starts, so a wrong file name is reported at once with exit code 2
    // instead of after a window has appeared.
    scriptFile.open(script);
    if (!scriptFile) {
      std::fprintf(stderr, "shavings: cannot read script \"%s\"\n", script.string().c_str());
      return 2;
    }
  }
  // A player at the window hears the game; screenshots and scripts are for tests.
  const bool heard = !headless && screenshot.empty() && script.empty();
#else
  const bool heard = false;
#endif
  // --level without --data-dir plays in a folder of its own: the player's saves stay as they are.
  std::unique_ptr<TempDataDir> temporary;
  // "--level 5" alone gets a temporary folder; with "--data-dir d" it plays in d and changes the
  // level stored there. The folder's owner is declared before the game, so on every return from
  // here on the engine is destroyed first and its folder removed after it.
  if (startLevel > 0 && freshDataDir) {
    try {
      temporary = std::make_unique<TempDataDir>();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "shavings: %s\n", e.what());
      return 1;
    }
    dataDir = temporary->path;
    std::printf("Shavings: level %d in a fresh data folder, %s (removed at exit)\n", startLevel, dataDir.string().c_str());
  }
  std::unique_ptr<eng::Engine> game;
  try {
    // Pictures are asked for whenever a window is wanted, before it is known whether one opens;
    // the headless fallback below therefore runs a game that was started with them.
    game = StartGame({.saveDir = dataDir, .data = data, .seed = seed, .sound = heard, .pictures = !headless,
                      .developmentKeys = developmentKeys});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings: %s\n", e.what());
    return 1;
  }
  eng::Engine& engine = *game;
  if (startLevel > 0) {
    try {
      // The store belongs to the engine, so the level can be set only after StartGame has
      // returned. The scene is loaded right after it, so that it comes up with the new number in
      // the store.
      engine.tamperStore().SetInt(LevelSystem::kLevelNoKey, startLevel);
      engine.LoadSceneNow("MainScene");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "shavings: %s\n", e.what());
      return 1;
    }
  }
#ifdef SHAVINGS_HAS_WINDOW
  if (!headless) {
    std::unique_ptr<platform::GlfwWindow> window;
    try {
      // The frame count has three cases: "--frames 10" runs 10, a screenshot without --frames runs
      // 1, and a plain launch passes 0, which runs until the window is closed.
      window = std::make_unique<platform::GlfwWindow>(platform::WindowOptions{
          .width = width,
          .height = height,
          .frames = framesGiven ? frames : (screenshot.empty() ? 0 : 1),
          .screenshot = screenshot,
          .fontFile = assets / "fonts" / "Comfortaa-Bold.ttf",
          .samples = samples});
    } catch (const std::exception& e) {
      // Only a plain launch may go on without a window. A screenshot or a script has no use for
      // the headless loop, so they fail here; otherwise window stays null, both blocks below are
      // passed over and control reaches RunHeadless.
      if (!screenshot.empty() || !script.empty()) {
        std::fprintf(stderr, "shavings: cannot open the window: %s\n", e.what());
        return 1;
      }
      std::printf("Shavings: %s; running the headless game for %d frames instead.\n", e.what(), frames);
    }
    if (window && !script.empty()) {
      // From here on the reference engine is dangling, so this branch must return without using
      // it. The data lives on, because the shared pointer is still held here.
      game.reset();  // the runner starts its own game, as shavings-sim does
      return RunScript(scriptFile, dataDir, seed, data, developmentKeys, *window, scriptSound);
    }
    if (window) {
      // The designer's loop: only a player's window watches the data (a screenshot is a test).
      if (screenshot.empty()) DataWatcher::Start(engine, assets, language);
      try {
        // Answers the number of frames really run, which is what the closing message reports, as a
        // player may close the window at any time.
        const int ran = platform::RunWindow(*window, engine);
        std::printf("Shavings: ran %d frames (%.1f s of game time); saves in %s\n", ran, engine.clock().time(),
                    dataDir.string().c_str());
        if (!screenshot.empty()) std::printf("Shavings: screenshot saved to %s\n", screenshot.string().c_str());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "shavings: %s\n", e.what());
        return 1;
      }
      return 0;
    }
  }
#else
  // Refused even with no --headless given, because falling back would end in success without the
  // picture or the answers that were asked for.
  if (!screenshot.empty() || !script.empty()) {
    std::fputs("shavings: --screenshot and --script need the window, and this build has none\n", stderr);
    return 1;
  }
  if (!headless) std::printf("Shavings: this build has no window; running the headless game for %d frames.\n", frames);
#endif
  // Reached with --headless, in a build without a window, or when the window could not be opened.
  // The default of 600 frames at 1/60 s each makes 10 s of game time.
  try {
    const int ran = platform::RunHeadless(engine, {.frames = frames});
    std::printf("Shavings: ran %d frames (%.1f s of game time); saves in %s\n", ran, engine.clock().time(),
                dataDir.string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings: %s\n", e.what());
    return 1;
  }
  return 0;
}
