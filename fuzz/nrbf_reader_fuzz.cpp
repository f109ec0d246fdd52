// Fuzz target: the strict reader of old binary level tables. Any input either decodes (a table
// within the cell limit, or another object it can name) or is refused with NrbfError; nothing
// else may escape, and no input may crash, hang, or read out of bounds.
#include <cstdint>
#include <cstdlib>

#include "game/level/level_file.h"
#include "game/level/nrbf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NrbfContent content;
  try {
    content = ReadNrbfTable({data, size});
  } catch (const NrbfError&) {
    return 0;
  }
  if (content.what.empty()) std::abort();
  if (content.table) {
    const Table2D<int>& t = *content.table;
    if (static_cast<long long>(t.columns()) * t.rows() > kMaxNrbfTableCells) std::abort();
    // What the conversion writes (tables of at least one column and row) must read back as the
    // same numbers. A table without columns has no rows in the level format.
    if (t.empty()) return 0;
    const auto back = ParseLevelTable(FormatLevelTable(t));
    if (!back || !(*back == t)) std::abort();
  }
  return 0;
}
