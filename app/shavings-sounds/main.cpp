// shavings-sounds: writes the game's synthesised clips as WAVE files (data/sounds by default).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/audio/wav_file.h"
#include "game/art/sound_art.h"
#include "game/scene/game_data.h"

// The exit status is 0 when the clips are written or help was asked for, 1 when writing fails, and
// 2 for too many arguments.
int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
    std::fputs("usage: shavings-sounds [DIR]   writes every clip as DIR/<name>.wav (default: the data folder's sounds/)\n",
               argc > 2 ? stderr : stdout);
    return argc > 2 ? 2 : 0;
  }
  const std::filesystem::path dir = argc == 2 ? std::filesystem::path(argv[1]) : DefaultGameDataDir() / "sounds";
  try {
    // Makes missing parent folders too, and a folder that already exists is no error.
    std::filesystem::create_directories(dir);
    // The first clip that throws ends the run with status 1; clips written before it stay on disk.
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
