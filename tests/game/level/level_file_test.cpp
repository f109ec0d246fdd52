/*
 * Checks the text form of a level table in both directions: FormatLevelTable writes an array of
 * columns, and ParseLevelTable reads it back or throws eng::DataError. Parsing has three outcomes
 * that a caller must tell apart: a table, no value for the literal null, and an exception whose
 * text names the place and the cause. The last test covers how LevelFilePath builds the name of a
 * level's file.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/level/level_file.h"

namespace {

// The row count comes from the first column and every column is then read to that depth, so a
// shorter later column would be indexed past its end. Pass columns of equal length.
Table2D<int> Table(const std::vector<std::vector<int>>& columns) {
  Table2D<int> t(static_cast<int>(columns.size()), columns.empty() ? 0 : static_cast<int>(columns[0].size()));
  for (int c = 0; c < t.columns(); ++c)
    for (int r = 0; r < t.rows(); ++r) t.at(c, r) = columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
  return t;
}

TEST(LevelFile, IsWrittenCompactlyColumnByColumnFromTheTop) {
  EXPECT_EQ(FormatLevelTable(Table({{0, 1, 1, 7}, {0, 0, 2, 6}})), "[[0,1,1,7],[0,0,2,6]]");
  EXPECT_EQ(FormatLevelTable(Table({{-1, 9}})), "[[-1,9]]");
  EXPECT_EQ(FormatLevelTable(Table2D<int>()), "[]");
  EXPECT_EQ(FormatLevelTable(Table2D<int>(2, 0)), "[[],[]]");
}

TEST(LevelFile, ReadsBackWhatItWrites) {
  for (const Table2D<int>& t : {Table({{0, 1, 1, 7}, {0, 0, 2, 6}}), Table({{-2147483647 - 1, 2147483647}}), Table2D<int>(),
                                Table2D<int>(3, 0)}) {
    const auto back = ParseLevelTable(FormatLevelTable(t));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, t);
  }
}

TEST(LevelFile, AcceptsJsonWhiteSpaceAndAByteOrderMark) {
  // The space after the third byte also ends its hex escape, which would otherwise take in any hex
  // digits that follow.
  const auto t = ParseLevelTable("\xEF\xBB\xBF [ [0, 1] ,\r\n\t[2 ,3] ]\n");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(*t, Table({{0, 1}, {2, 3}}));
}

TEST(LevelFile, TheLiteralNullGivesNoTable) {
  EXPECT_FALSE(ParseLevelTable("null").has_value());
  EXPECT_FALSE(ParseLevelTable(" null \n").has_value());
}

TEST(LevelFile, RefusesEverythingElseWithWhereAndWhat) {
  struct Case {
    const char* text;
    const char* part;
  };
  const Case cases[] = {
      {"", "expected '[' to open the table or null (found the end of the text)"},
      {"{\"a\":1}", "line 1, column 1: expected '['"},
      {"[[0,1],[2]]", "column 1 has 1 rows where column 0 has 2"},
      {"[[0,1],[2,3,4]]", "column 1 has 3 rows where column 0 has 2"},
      {"[[0,1.5]]", "expected an integer, found a fractional number"},
      {"[[0,1e2]]", "found a fractional number"},
      {"[[\"1\"]]", "expected an integer (found '\"')"},
      {"[[2147483648]]", "outside the 32-bit range"},
      {"[[-2147483649]]", "outside the 32-bit range"},
      {"[[01]]", "may not start with 0"},
      {"[[1,]]", "expected an integer"},
      {"[[[1]]]", "expected an integer"},
      {"[1,2]", "expected '[' to open column 0"},
      {"[[1]] x", "unexpected text after the table"},
      {"[[1]", "expected ',' or ']' after a column (found the end of the text)"},
      {"nul", "expected '['"},
      {"[\n[1,\n x]]", "line 3, column 2: expected an integer (found 'x')"},
      {"[[\x01]]", "found byte 1"},
  };
  for (const Case& c : cases) {
    try {
      ParseLevelTable(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const eng::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << c.text << " -> " << e.what();
    }
  }
}

TEST(LevelFile, RefusesTablesOverAMillionCells) {
  std::string text = "[[";
  // One cell past the limit, all in a single column, so it is the size that is refused here and
  // not uneven columns.
  for (int i = 0; i < 1'000'001; ++i) text += i ? ",0" : "0";
  text += "]]";
  EXPECT_THROW(ParseLevelTable(text), eng::DataError);
}

TEST(LevelFile, LevelNumbersFormOnlySeviyeFileNamesInTheFolder) {
  EXPECT_EQ(LevelFilePath("levels", 7), std::filesystem::path("levels/Seviye_7.json"));
  EXPECT_EQ(LevelFilePath("levels", 50).filename(), "Seviye_50.json");
  EXPECT_EQ(LevelFilePath("levels", -3).parent_path(), std::filesystem::path("levels"));
}

}  // namespace
