#include "game/tuning/game_data_dir.h"

#include <cstdlib>

#ifndef SHAVINGS_DATA_DIR
#define SHAVINGS_DATA_DIR "data"
#endif

#ifndef SHAVINGS_INSTALLED_DATA
#define SHAVINGS_INSTALLED_DATA "../share/shavings"
#endif

std::filesystem::path DefaultGameDataDir() {
  if (const char* env = std::getenv("SHAVINGS_DATA"); env && *env) return env;
#ifndef __EMSCRIPTEN__
  // An installed executable finds its data beside it (bin/ and share/shavings/ under one
  // prefix), whatever the working directory; a build tree's has none and plays the source's.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = (exe.parent_path() / SHAVINGS_INSTALLED_DATA).lexically_normal();
    if (std::filesystem::is_regular_file(installed / "tuning" / "LevelScriptable.json", ec)) return installed;
  }
#endif
  return SHAVINGS_DATA_DIR;
}
