// The game: a 720x1280 portrait window when one can be opened, otherwise (or with --headless)
// the headless loop, saying so in one line.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/store/data_dir.h"
#include "game/scene/game_launch.h"
#include "platform/headless/headless_loop.h"
#ifdef SHAVINGS_HAS_WINDOW
#include "platform/glfw/glfw_window.h"
#include "platform/glfw/window_loop.h"
#endif

namespace {

const char* kUsage =
    "usage: shavings [--data-dir PATH] [--assets DIR] [--frames N] [--seed N] [--headless]\n"
    "                [--screenshot FILE]\n"
    "  --data-dir PATH  where the save store lives (default: $XDG_DATA_HOME/shavings)\n"
    "  --assets DIR     the game's data folder with tuning/ and levels/ (default: $SHAVINGS_DATA or the build's)\n"
    "  --frames N       frames to run (headless default 600, 10 s of game time; window: until closed)\n"
    "  --headless       no window: fixed 1/60 s frames\n"
    "  --screenshot FILE  render --frames frames (default 1) in the window, save the last as a PNG, exit\n"
    "  --seed N         seed of the random source\n";

bool ParseCount(const std::string& text, long long max, long long& out) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  out = std::stoll(text);
  return out <= max;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::filesystem::path dataDir;
  int frames = 600;
  bool framesGiven = false, headless = false;
  std::filesystem::path screenshot;
  unsigned long long seed = 5489u;
  std::filesystem::path assets = DefaultGameDataDir();
  try {
    auto dir = eng::TakeDataDirArg(args);
    dataDir = dir ? *dir : eng::DefaultDataDir();
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      long long n = 0;
      if (a == "--help" || a == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      } else if (a == "--headless") {
        headless = true;
      } else if (a == "--screenshot" && i + 1 < args.size()) {
        screenshot = args[++i];
        if (screenshot.empty()) throw eng::DataError("--screenshot expects a file name");
      } else if (a == "--assets" && i + 1 < args.size()) {
        assets = args[++i];
      } else if ((a == "--frames" || a == "--seed") && i + 1 < args.size()) {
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
    if (headless && !screenshot.empty()) throw eng::DataError("--screenshot needs the window, not --headless");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings: %s\n%s", e.what(), kUsage);
    return 2;
  }

  std::shared_ptr<const GameData> data;
  try {
    data = LoadGameData(assets);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings: %s\n", e.what());
    return 1;
  }
#ifdef SHAVINGS_HAS_WINDOW
  const bool heard = !headless && screenshot.empty();  // a player at the window hears the game
#else
  const bool heard = false;
#endif
  std::unique_ptr<eng::Engine> game;
  try {
    game = StartGame({.saveDir = dataDir, .data = data, .seed = seed, .sound = heard});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings: %s\n", e.what());
    return 1;
  }
  eng::Engine& engine = *game;
#ifdef SHAVINGS_HAS_WINDOW
  if (!headless) {
    std::unique_ptr<platform::GlfwWindow> window;
    try {
      window = std::make_unique<platform::GlfwWindow>(platform::WindowOptions{
          .frames = framesGiven ? frames : (screenshot.empty() ? 0 : 1), .screenshot = screenshot});
    } catch (const std::exception& e) {
      if (!screenshot.empty()) {
        std::fprintf(stderr, "shavings: cannot take a screenshot: %s\n", e.what());
        return 1;
      }
      std::printf("Shavings: %s; running the headless game for %d frames instead.\n", e.what(), frames);
    }
    if (window) {
      try {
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
  if (!screenshot.empty()) {
    std::fputs("shavings: cannot take a screenshot: this build has no window backend\n", stderr);
    return 1;
  }
  if (!headless) std::printf("Shavings: this build has no window; running the headless game for %d frames.\n", frames);
#endif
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
