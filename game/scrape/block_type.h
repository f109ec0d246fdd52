#pragma once
// BlockType: the kind of a block. The value is also the index of the kind's record in the block
// kind table (DataOfBlocks), of its texture in a TextureCollection and of its look under a
// block's typesParent, and it is the number a level file stores for the block.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class BlockType : std::int32_t {
  Tahta = 0,         // wood
  Tas = 1,           // stone
  Altin = 2,         // gold
  Elmas = 3,         // diamond
  Zumrut = 4,        // emerald
  Lav = 5,           // lava
  HediyeKutusu = 6,  // gift box: its gift goes to a free board cell
  Sandik = 7,        // chest: reaching it ends the column and counts the chest
  Boss = 8,          // scrapers hit the boss instead of scraping
  LineKiller = 9,    // removes the same row in every column
};

inline constexpr int kBlockTypeCount = 10;

inline constexpr std::array<const char*, kBlockTypeCount> kBlockTypeNames = {
    "Tahta", "Tas", "Altin", "Elmas", "Zumrut", "Lav", "HediyeKutusu", "Sandik", "Boss", "LineKiller"};

inline bool IsBlockType(int value) { return value >= 0 && value < kBlockTypeCount; }

// The kind's name; a value outside the enum reads as its number (-1 for an empty cell), so a
// table holding one can still be described.
inline std::string BlockTypeName(int value) {
  return IsBlockType(value) ? kBlockTypeNames[static_cast<std::size_t>(value)] : std::to_string(value);
}
inline std::string BlockTypeName(BlockType type) { return BlockTypeName(static_cast<int>(type)); }

// The kind named `name` ("Tahta" ... "LineKiller"), or nothing.
inline std::optional<BlockType> BlockTypeFromName(std::string_view name) {
  for (int i = 0; i < kBlockTypeCount; ++i)
    if (name == kBlockTypeNames[static_cast<std::size_t>(i)]) return static_cast<BlockType>(i);
  return std::nullopt;
}
