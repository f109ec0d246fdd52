#pragma once
// The level file: one JSON array of C columns, each an array of R integers from the top (row 0)
// down, entry [c][r] being the TextureCollection index (the BlockType value) of the block at
// column c, row r; -1 for an empty cell. Written compactly: [[0,1,1,7],[0,0,2,6]].
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/level/table_2d.h"

// Bounds of a level table, shared by the game, the tools and the conversion of old tables: far
// above any authored level (5 columns of a few dozen rows), low enough that no table can take
// seconds to start or gigabytes of memory. Larger tables are refused with an error.
inline constexpr int kMaxLevelColumns = 64;
inline constexpr int kMaxLevelRows = 1000;
inline constexpr long long kMaxLevelCells = 20'000;
inline constexpr std::uintmax_t kMaxLevelFileBytes = 16u << 20;

// "[[0,1,1,7],[0,0,2,6]]"; "[]" for no columns, "[[],[]]" for columns without rows.
std::string FormatLevelTable(const Table2D<int>& table);

// Parses the level format, within the bounds above. The JSON literal null gives nothing. Anything else that is not an
// array of equally long arrays of 32-bit integers (a leading UTF-8 byte order mark and JSON white
// space allowed) is an eng::DataError telling where and what, without the rest of the text.
std::optional<Table2D<int>> ParseLevelTable(std::string_view text);

// Where cell (column, row) of a table parsed from `text` stands in it: "line L, column C"
// (counting from 1); "line 1, column 1" when the text holds no such cell.
std::string LevelCellPlace(std::string_view text, int column, int row);

// dir / "Seviye_<n>.json", n in plain decimal: the only file names a level number can form.
std::filesystem::path LevelFilePath(const std::filesystem::path& dir, int levelNo);

// The file's text, or nothing when no file is there. A file that is there but cannot be read
// (not a regular file, unreadable, over kMaxLevelFileBytes) is an eng::DataError naming it.
std::optional<std::string> ReadLevelText(const std::filesystem::path& file);

// Writes `text` to a temporary file beside `file` and renames it over `file`, so a failure
// leaves the old file whole (and a link at `file` is replaced, not followed). A failure is an
// eng::DataError naming the file.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view text);
