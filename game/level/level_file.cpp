/*
 * Converts level tables to and from their JSON text and moves that text to and from disk.
 * LevelParser reads in one forward pass, Parse calling Column and Column calling Integer, all
 * advancing the same offset pos_. A mismatch goes through Fail, which throws an eng::DataError
 * carrying the line and column worked out by Place. LevelCellPlace runs the same parser again just
 * to learn where a cell's number stands, so normal loading does not pay for keeping offsets.
 */
#include "game/level/level_file.h"

#include "engine/base/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/base/errors.h"

namespace {

std::string Place(std::string_view s, std::size_t pos) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < pos && i < s.size(); ++i) {
    if (s[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A small strict parser for exactly the level shape: no general JSON tree is built, so nesting
// depth and size stay bounded whatever the input.
class LevelParser {
 public:
  // With `where`, the offset of every number is kept there, column by column.
  explicit LevelParser(std::string_view text, std::vector<std::vector<std::size_t>>* where = nullptr)
      : s_(text), where_(where) {
    // Skips a UTF-8 byte order mark, which would otherwise fail as the first character.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  // Gives nullopt for null but a table of 0 columns for "[]", so callers can tell the two apart.
  std::optional<Table2D<int>> Parse() {
    SkipSpace();
    if (s_.substr(pos_, 4) == "null") {
      pos_ += 4;
      End();
      return std::nullopt;
    }
    Expect('[', "expected '[' to open the table or null");
    std::vector<std::vector<int>> columns;
    // Running total over all columns; Column raises it through a reference, so the cell limit
    // covers the whole table.
    long long cells = 0;
    SkipSpace();
    // The empty table is settled here, so inside the loop a column must follow each comma:
    // "[[1],]" is refused.
    if (!Take(']')) {
      for (;;) {
        SkipSpace();
        // Checked before the column is read, so an oversized table is refused before more of it is
        // stored.
        if (static_cast<long long>(columns.size()) >= kMaxLevelColumns)
          Fail("the table has more than " + std::to_string(kMaxLevelColumns) + " columns");
        columns.push_back(Column(columns.size(), cells));
        if (columns.size() > 1 && columns.back().size() != columns.front().size())
          Fail("column " + std::to_string(columns.size() - 1) + " has " + std::to_string(columns.back().size()) +
               " rows where column 0 has " + std::to_string(columns.front().size()));
        SkipSpace();
        if (Take(']')) break;
        Expect(',', "expected ',' or ']' after a column");
      }
    }
    End();
    const int rows = columns.empty() ? 0 : static_cast<int>(columns.front().size());
    Table2D<int> table(static_cast<int>(columns.size()), rows);
    // The outer array holds columns: "[[1,2],[3,4]]" puts 3 at column 1, row 0.
    for (int c = 0; c < table.columns(); ++c)
      for (int r = 0; r < rows; ++r) table.at(c, r) = columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    return table;
  }

 private:
  // Only a view, so the text must outlive the parser.
  std::string_view s_;
  std::vector<std::vector<std::size_t>>* where_;
  std::size_t pos_ = 0;

  std::vector<int> Column(std::size_t index, long long& cells) {
    Expect('[', "expected '[' to open column " + std::to_string(index));
    std::vector<int> column;
    // Added before any cell is read, so the entries stay in step with the column numbers even when
    // a column is empty.
    if (where_) where_->emplace_back();
    SkipSpace();
    if (Take(']')) return column;
    for (;;) {
      SkipSpace();
      if (++cells > kMaxLevelCells) Fail("the table has more than " + std::to_string(kMaxLevelCells) + " cells");
      if (static_cast<long long>(column.size()) >= kMaxLevelRows)
        Fail("column " + std::to_string(index) + " has more than " + std::to_string(kMaxLevelRows) + " rows");
      // Recorded before Integer moves on, so the place is that of the first digit or the minus
      // sign, and a malformed number has a place too.
      if (where_) where_->back().push_back(pos_);
      column.push_back(Integer());
      SkipSpace();
      if (Take(']')) return column;
      Expect(',', "expected ',' or ']' in column " + std::to_string(index));
    }
  }

  int Integer() {
    const std::size_t start = pos_;
    const bool negative = Take('-');
    if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') {
      // Steps back over a minus sign so that the error points at the start of the number.
      pos_ = start;
      Fail("expected an integer");
    }
    // A lone 0 and -0 pass; 007 and -01 do not.
    if (s_[pos_] == '0' && pos_ + 1 < s_.size() && s_[pos_ + 1] >= '0' && s_[pos_ + 1] <= '9') Fail("a number may not start with 0");
    long long v = 0;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
      v = v * 10 + (s_[pos_] - '0');
      // Tested at each digit, so v cannot overflow however long the number is. The bound is one
      // above INT_MAX to let -2147483648 through.
      if (v > 2147483648LL) Fail("the number is outside the 32-bit range");
      ++pos_;
    }
    if (pos_ < s_.size() && (s_[pos_] == '.' || s_[pos_] == 'e' || s_[pos_] == 'E')) {
      pos_ = start;
      Fail("expected an integer, found a fractional number");
    }
    if (negative) v = -v;
    // Catches positive 2147483648, which the bound in the loop allowed; its negative fits an int.
    if (v > INT_MAX) Fail("the number is outside the 32-bit range");
    return static_cast<int>(v);
  }

  void SkipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  bool Take(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void Expect(char c, const std::string& what) {
    if (!Take(c)) Fail(what);
  }
  void End() {
    SkipSpace();
    if (pos_ != s_.size()) Fail("unexpected text after the table");
  }

  // Names the character at pos_, or its byte value when it is not printable ASCII: a tab shows as
  // "byte 9". The unsigned cast keeps bytes above 127 from coming out negative.
  [[noreturn]] void Fail(const std::string& what) const {
    std::string found = pos_ >= s_.size() ? "the end of the text" : "";
    if (found.empty()) {
      const unsigned char ch = static_cast<unsigned char>(s_[pos_]);
      found = ch >= 0x20 && ch < 0x7f ? std::string("'") + static_cast<char>(ch) + "'" : "byte " + std::to_string(ch);
    }
    throw eng::DataError(Place(s_, pos_) + ": " + what + " (found " + found + ")");
  }
};

}  // namespace

// Writes one inner array per column without spaces, the layout ParseLevelTable reads back. A table
// without columns becomes "[]".
std::string FormatLevelTable(const Table2D<int>& table) {
  std::string out = "[";
  for (int c = 0; c < table.columns(); ++c) {
    if (c) out += ',';
    out += '[';
    for (int r = 0; r < table.rows(); ++r) {
      if (r) out += ',';
      out += std::to_string(table.at(c, r));
    }
    out += ']';
  }
  out += ']';
  return out;
}

std::optional<Table2D<int>> ParseLevelTable(std::string_view text) { return LevelParser(text).Parse(); }

std::string LevelCellPlace(std::string_view text, int column, int row) {
  std::vector<std::vector<std::size_t>> where;
  try {
    LevelParser(text, &where).Parse();
  } catch (const eng::DataError&) {
    // The cells before the fault still have their places.
  }
  if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= where.size() ||
      static_cast<std::size_t>(row) >= where[static_cast<std::size_t>(column)].size())
    return Place(text, 0);
  return Place(text, where[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]);
}

std::filesystem::path LevelFilePath(const std::filesystem::path& dir, int levelNo) {
  return dir / ("Seviye_" + std::to_string(levelNo) + ".json");
}

// A missing file is nullopt, while one that exists but cannot be used throws. An empty file
// returns an empty string, which ParseLevelTable then refuses.
std::optional<std::string> ReadLevelText(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  // Tested before ec, since a missing file may set an error code as well and is not a failure
  // here.
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (ec) throw eng::DataError(file.string() + ": cannot be read (" + ec.message() + ")");
  if (status.type() != std::filesystem::file_type::regular) throw eng::DataError(file.string() + ": not a regular file");
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) throw eng::DataError(file.string() + ": cannot be read (" + ec.message() + ")");
  // The size is checked before the content is loaded, so a huge file never fills memory.
  if (size > kMaxLevelFileBytes) throw eng::DataError(file.string() + ": too large for a level file (" + std::to_string(size) + " bytes)");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw eng::DataError(file.string() + ": cannot be opened");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw eng::DataError(file.string() + ": cannot be read");
  return text;
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view text) {
  eng::RemoveStaleTemporaries(file);
  const std::string error = eng::WriteFileAtomically(file, text);
  // The engine call reports failure as a non-empty message, turned here into the exception the
  // other file functions throw.
  if (!error.empty()) throw eng::DataError(file.string() + ": cannot be written: " + error);
}
