#pragma once
// Shared by the level tests: the authored data of the source tree, a scratch folder, a small
// level asset built in code, and a writer of old binary (MS-NRBF) level tables, bad shapes too.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/curve/curve.h"
#include "game/level/level_scriptable.h"

namespace level_test {

namespace fs = std::filesystem;

// data/ of the source tree, found from this file's own place (tests/game/level/).
inline fs::path RepoDataDir() { return fs::weakly_canonical(fs::path(__FILE__).parent_path() / "../../../data"); }

// A fresh empty folder, removed with the object.
class ScratchDir {
 public:
  ScratchDir() {
    static int counter = 0;
    path_ = fs::temp_directory_path() / ("shavings-level-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

inline void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
inline void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline const std::vector<Texture> kTextures = {"Tahta", "Tas", "Altin", "Elmas", "Zumrut", "Lav", "HediyeKutusu", "Sandik", "Boss", "LineKiller"};

inline eng::Curve Constant(float v) { return eng::Curve::Linear(0, v, 1, v); }

// A level asset of 50 unique levels and 4 columns: `rows` rows at every level, one density
// curve per kind with the constant values given (missing ones 0), and blockProps placing kind k
// at konum k with no jitter. Files go to `levels`; saving writes them.
inline LevelScriptable TestAsset(const fs::path& levels, float rows, const std::vector<float>& densities) {
  LevelScriptable a;
  a.texturKoleksiyonu.textures = kTextures;
  a.satirSayisiEgrisi = Constant(rows);
  for (int k = 0; k < kBlockTypeCount; ++k) {
    const float d = k < static_cast<int>(densities.size()) ? densities[static_cast<std::size_t>(k)] : 0.0f;
    a.blokYogunlukEgrileri.emplace_back(static_cast<BlockType>(k), Constant(d));
    a.blockProps.push_back({kTextures[static_cast<std::size_t>(k)], static_cast<float>(k), 0.0f});
  }
  a.BLOKLAR = Table2D<Texture>(4, 1);
  a.levelsDir = levels;
  a.authoring = true;
  return a;
}

// Kinds of the table in hand, column by column.
inline std::vector<std::vector<int>> Kinds(const LevelScriptable& a) {
  const Table2D<int> t = a.TextureToIntTablo();
  std::vector<std::vector<int>> out(static_cast<std::size_t>(t.columns()));
  for (int c = 0; c < t.columns(); ++c)
    for (int r = 0; r < t.rows(); ++r) out[static_cast<std::size_t>(c)].push_back(t.at(c, r));
  return out;
}

// --- Old binary tables: the records of the MS-NRBF format, written byte by byte ---
class Nrbf {
 public:
  std::vector<std::uint8_t> bytes;

  Nrbf& U8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Nrbf& I32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Nrbf& I64(std::int64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    return *this;
  }
  Nrbf& Str(const std::string& s) {  // LengthPrefixedString
    std::size_t n = s.size();
    do {
      std::uint8_t part = n & 0x7F;
      n >>= 7;
      if (n) part |= 0x80;
      bytes.push_back(part);
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // SerializationHeaderRecord: root id, header id -1, version 1.0.
  Nrbf& Header(std::int32_t rootId = 1, std::int32_t major = 1) { return U8(0).I32(rootId).I32(-1).I32(major).I32(0); }
  Nrbf& End() { return U8(11); }
  // BinaryArray of primitive elements: type (2 rectangular), lengths, element primitive type.
  Nrbf& PrimitiveArray(std::uint8_t arrayType, const std::vector<std::int32_t>& lengths, std::uint8_t primitive, std::int32_t id = 1) {
    U8(7).I32(id).U8(arrayType).I32(static_cast<std::int32_t>(lengths.size()));
    for (std::int32_t l : lengths) I32(l);
    return U8(0).U8(primitive);
  }
};

// A whole stream holding an int[C, R]: columns[c][r], one column after another.
inline std::vector<std::uint8_t> DatTable(const std::vector<std::vector<std::int32_t>>& columns) {
  Nrbf n;
  const auto rows = columns.empty() ? 0 : static_cast<std::int32_t>(columns[0].size());
  n.Header().PrimitiveArray(2, {static_cast<std::int32_t>(columns.size()), rows}, 8);
  for (const auto& column : columns)
    for (std::int32_t v : column) n.I32(v);
  return n.End().bytes;
}

}  // namespace level_test
