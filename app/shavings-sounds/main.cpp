// shavings-sounds: writes the game's synthesised clips as WAVE files (data/sounds by default).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/wav_file.h"
#include "engine/store/data_dir.h"
#include "game/art/sound_art.h"
#include "game/scene/game_data.h"

#ifndef SHAVINGS_VERSION
// Used only when the build passes no version of its own, so the tool still compiles and --version
// still answers.
#define SHAVINGS_VERSION "unknown"
#endif

namespace {

const char* kUsage =
    "usage: shavings-sounds [--data-dir PATH] [DIR]\n"
    "Writes every synthesised clip as DIR/<name>.wav (default: the data folder's sounds/, the one\n"
    "the game plays: $SHAVINGS_DATA, the installed one or the source tree's).\n"
    "  --data-dir PATH  accepted and ignored, like every Shavings executable (no save is read)\n"
    "  --version        the tool's version\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::filesystem::path dir;
  try {
    // Runs before the loop because the loop refuses whatever starts with '-'; the folder it
    // answers is dropped.
    eng::TakeDataDirArg(args);
    for (const std::string& a : args) {
      if (a == "--help" || a == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      }
      if (a == "--version") {
        std::printf("shavings-sounds %s\n", SHAVINGS_VERSION);
        return 0;
      }
      // A folder whose name starts with '-' is given as ./-name: an option never becomes a folder.
      if (a.empty() || a[0] == '-') throw std::invalid_argument("unknown option \"" + a + "\"");
    }
    // Checked after the loop, so --help or --version still answers when two folders are given; "a
    // b" alone ends here.
    if (args.size() > 1) throw std::invalid_argument("one folder at most, got \"" + args[1] + "\" as well");
  } catch (const std::exception& e) {
    // A wrong command line exits with 2 and shows the usage; a failure while writing, further
    // down, exits with 1 without it.
    std::fprintf(stderr, "shavings-sounds: %s\n%s", e.what(), kUsage);
    return 2;
  }
  dir = args.empty() ? DefaultGameDataDir() / "sounds" : std::filesystem::path(args[0]);
  try {
    // Makes missing parent folders too and accepts a folder that is already there, so the tool can
    // be run again over its own output.
    std::filesystem::create_directories(dir);
    // The first clip that fails ends the run; the files written before it stay in the folder.
    for (const std::string& name : SoundArtNames()) {
      const eng::AudioClip clip = SynthesiseSound(name);
      const auto file = dir / (name + ".wav");
      eng::WriteWav(file, clip);
      std::printf("%s  %.2f s\n", file.string().c_str(), clip.Duration());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shavings-sounds: %s\n", e.what());
    return 1;
  }
  return 0;
}
