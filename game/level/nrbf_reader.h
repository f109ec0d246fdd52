#pragma once
// A strict reader for the old binary level tables: a stream in the MS-NRBF binary object
// serialization format holding one rectangular two-dimensional Int32 array.
//
// Expected shape: the serialization header record (type 0, 17 bytes, format version 1.0); a
// BinaryArray record (type 7) of the Rectangular array type with rank 2, its two lengths, the
// Primitive type tag and Int32; the elements as raw little-endian Int32 values with the last index
// varying fastest (the first index is the column, so one whole column follows another); and
// MessageEnd (type 11), with nothing after it.
//
// The usual deserializer of this format builds whatever objects a stream names, running their
// code. This reader builds nothing: it only walks the records of a well-formed stream far enough
// to tell a table from any other object (another array, a string, a class instance), checking
// every length against the bytes left and every nesting against a depth limit. Class and library
// names are read as bytes and never looked up.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/base/errors.h"
#include "game/level/table_2d.h"

// The bytes are not a well-formed stream (truncated, garbage, an unknown record, a table over
// kMaxNrbfTableCells cells or with a dimension over it). The message says what and at which byte.
struct NrbfError : eng::DataError {
  using eng::DataError::DataError;
};

inline constexpr long long kMaxNrbfTableCells = 1'000'000;

struct NrbfContent {
  // The table, column by column, when the root object is a two-dimensional Int32 array (its
  // dimensions may be 0); nothing for any other object.
  std::optional<Table2D<int>> table;
  // What the root object is, for messages: "a two-dimensional Int32 array", "a string", ...
  std::string what;
};

// Decodes a whole stream. Throws NrbfError when it cannot be decoded.
NrbfContent ReadNrbfTable(std::span<const std::uint8_t> bytes);
