// The game. The window backend is not built yet, so this runs the headless game and says so.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/store/data_dir.h"
#include "game/scene/game_launch.h"
#include "platform/headless/headless_loop.h"

namespace {

const char* kUsage =
    "usage: shavings [--data-dir PATH] [--assets DIR] [--frames N] [--seed N]\n"
    "  --data-dir PATH  where the save store lives (default: $XDG_DATA_HOME/shavings)\n"
    "  --assets DIR     the game's data folder with tuning/ and levels/ (default: $SHAVINGS_DATA or the build's)\n"
    "  --frames N       frames to run headless (default 600, 10 s of game time)\n"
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
      } else if (a == "--assets" && i + 1 < args.size()) {
        assets = args[++i];
      } else if ((a == "--frames" || a == "--seed") && i + 1 < args.size()) {
        if (!ParseCount(args[i + 1], a == "--frames" ? 100000000 : (1LL << 62), n))
          throw eng::DataError(a + " expects a whole number, got \"" + args[i + 1] + "\"");
        if (a == "--frames") frames = int(n); else seed = (unsigned long long)n;
        ++i;
      } else {
        throw eng::DataError("unknown or incomplete argument \"" + a + "\"");
      }
    }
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
  std::printf("Shavings: the window is not built yet; running the headless game for %d frames.\n", frames);
  auto game = StartGame({.saveDir = dataDir, .data = data, .seed = seed});
  eng::Engine& engine = *game;
  const int ran = platform::RunHeadless(engine, {.frames = frames});
  std::printf("Shavings: ran %d frames (%.1f s of game time); saves in %s\n", ran, engine.clock().time(),
              dataDir.string().c_str());
  return 0;
}
