// Fuzz target: loading a level file. Each input is written as Seviye_1.json and loaded through
// LevelScriptable::BloklariYukle, which must only ever log (never throw or crash); a table that
// loads without an error must save as text that parses back to the same numbers. The parser is
// also checked on its own: whatever it accepts it must write back identically.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.h"
#include "game/level/level_file.h"
#include "game/level/level_scriptable.h"

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto d = base / ("shavings-level-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

LevelScriptable& Asset() {
  static LevelScriptable a = [] {
    LevelScriptable s;
    s.texturKoleksiyonu.textures = {"Tahta", "Tas", "Altin", "Elmas", "Zumrut", "Lav", "HediyeKutusu", "Sandik", "Boss", "LineKiller"};
    s.levelsDir = Folder();
    s.authoring = false;
    return s;
  }();
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  try {
    const auto parsed = ParseLevelTable(text);
    if (parsed) {
      const auto again = ParseLevelTable(FormatLevelTable(*parsed));
      if (!again || !(*again == *parsed)) std::abort();
    }
  } catch (const eng::DataError&) {
  }

  std::ofstream(Folder() / "Seviye_1.json", std::ios::binary | std::ios::trunc) << text;
  LevelScriptable& a = Asset();
  a.seviyeNumarasi = 1;
  a.BLOKLAR = Table2D<Texture>(1, 1, "Tas");
  eng::LogCapture log;
  eng::Random rng(1);
  a.BloklariYukle(rng);  // must not throw
  if (log.Find(eng::LogLevel::Error).empty() && log.Lines().empty()) {
    const auto back = ParseLevelTable(FormatLevelTable(a.TextureToIntTablo()));
    const auto original = ParseLevelTable(text);
    if (!back || !original || !(*back == *original)) std::abort();
  }
  return 0;
}
