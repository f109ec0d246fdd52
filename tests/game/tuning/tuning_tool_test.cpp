/*
 * Runs the tuning tool's commands in process through RunTuningTool and checks the exit code, the
 * two output texts and what is left on disk. The fixture gives each test its own copy of the
 * authored folder, so commands may edit files freely. Exit code 0 is success, 2 a command line
 * that makes no sense, and 1 a sensible command that cannot be carried out on the file. Results
 * are read back through the tables' Load, or as raw bytes where the layout counts.
 */
#include "game/tuning/tuning_tool.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/tuning/tuning_set.h"
#include "tests/game/tuning/tuning_test_dir.h"

namespace {

using eng::testing::ReadBytes;
using eng::testing::WriteBytes;

// The test framework builds a new fixture for each test, so the folder is created, filled in SetUp
// and removed with the object, and no edit reaches the next test.
class TuningTool : public ::testing::Test {
 protected:
  void SetUp() override { dir.CopyAuthored(); }

  // The arguments start at FILE; there is no program name in front, and an empty list is a valid
  // call that reports a usage error.
  TuningToolResult Run(std::vector<std::string> args) { return RunTuningTool(std::move(args)); }
  std::string File(const std::string& name) const { return (dir / name).string(); }
  // Counts the entries directly in the folder. Compared with a known number, it reveals a leftover
  // temporary file or a lost table.
  int FileCount() const {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()));
  }

  ScratchDir dir;
};

TEST_F(TuningTool, HelpPrintsTheUsageAndExitsZero) {
  for (const char* flag : {"--help", "-h"}) {
    const auto r = Run({flag});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("usage: shavings-tuning"), std::string::npos);
    EXPECT_NE(r.output.find("ListeyiDevamEttirFark"), std::string::npos);
    EXPECT_TRUE(r.error.empty());
  }
}

TEST_F(TuningTool, AddValuesExtendsOneListAndKeepsTheRestOfTheTable) {
  const DataOfScrapers before = DataOfScrapers::Load(dir / "DataOfScrapers.json");
  // The command must succeed although --data-dir names a folder that does not exist: FILE already
  // carries its full path, so the option has no effect on it.
  const auto r = Run({File("DataOfScrapers.json"), "AddValues", "scraperHealts", "--data-dir", "/nonexistent/ignored"});
  ASSERT_EQ(r.exitCode, 0) << r.error;
  EXPECT_NE(r.output.find("appended 5 entries"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Orana Göre Sonsuz Liste"), std::string::npos) << r.output;

  const DataOfScrapers after = DataOfScrapers::Load(dir / "DataOfScrapers.json");
  // The expected list is made by applying the same operation to a copy of the old one, so the test
  // still holds when the authored numbers or the mode change.
  InfList<int> expected = before.scraperHealts;
  expected.AddValues();
  EXPECT_EQ(after.scraperHealts.Entries(), expected.Entries());
  EXPECT_EQ(after.scraperHealts.additionMode, before.scraperHealts.additionMode);
  EXPECT_EQ(after.scrapeSpeeds.Entries(), before.scrapeSpeeds.Entries());
  EXPECT_EQ(after.damagesToBoss.Entries(), before.damagesToBoss.Entries());
  EXPECT_EQ(after.GeneralScrapeSpeed, before.GeneralScrapeSpeed);
  // The edited table must still pass the loader's checks together with the rest of the set.
  EXPECT_NO_THROW(LoadTuning(dir.path()));
  EXPECT_EQ(FileCount(), static_cast<int>(std::distance(std::filesystem::directory_iterator(AuthoredTuningDir()),
                                                        std::filesystem::directory_iterator())))
      << "no temporary file is left behind";
}

TEST_F(TuningTool, ClearListKeepsTheFirstTwoEntries) {
  const auto r = Run({File("DataOfBuyButton.json"), "ClearList", "buyCounts"});
  ASSERT_EQ(r.exitCode, 0) << r.error;
  const auto after = DataOfBuyButton::Load(dir / "DataOfBuyButton.json");
  // Two entries are what a continuation needs, whether it goes by difference or by ratio, so
  // clearing stops there. The untouched count of buttonPrices shows that only the named list is
  // cut.
  EXPECT_EQ(after.buyCounts.Count(), 2);
  EXPECT_EQ(after.buttonPrices.Count(), 10);
}

TEST_F(TuningTool, RunsThePriceLadderOperationsWithTheirOptionalValue) {
  const auto file = dir / "PriceList5.json";
  WriteBytes(file, R"({"Values": [100, 250], "TumListeyiCarp": 1.0, "Adet": 5})");
  struct Step {
    std::vector<std::string> args;
    std::vector<int> values;
  };
  // The steps run in order on one file, each starting from the result before it. Ratios and
  // factors count by their whole part: 250 / 100 is taken as 2, so 250 is followed by 500, 1000
  // and 2000 up to Adet, which is 5. A factor of 2.9 doubles. The difference step gets 7 as the
  // new length and adds 8000 - 4000 = 4000 twice. The negative factor needs --force.
  const Step steps[] = {
      {{"ListeyiDevamEttirOran"}, {100, 250, 500, 1000, 2000}},
      {{"MultipleValues", "2.9"}, {200, 500, 1000, 2000, 4000}},
      {{"MultipleValues"}, {400, 1000, 2000, 4000, 8000}},  // the stored factor 2.9 again
      {{"ListeyiDevamEttirFark", "7"}, {400, 1000, 2000, 4000, 8000, 12000, 16000}},
      {{"MultipleValues", "-1", "--force"}, {-400, -1000, -2000, -4000, -8000, -12000, -16000}},
  };
  for (const auto& s : steps) {
    std::vector<std::string> args = {file.string()};
    args.insert(args.end(), s.args.begin(), s.args.end());
    const auto r = Run(args);
    // Stops at the first failure, since the later steps would start from wrong values.
    ASSERT_EQ(r.exitCode, 0) << s.args[0] << ": " << r.error;
    EXPECT_EQ(PriceList::Load(file).Values, s.values) << s.args[0];
  }
  const auto ladder = PriceList::Load(file);
  // Both optional values are stored in the table: the factor from the last step and the length
  // given to ListeyiDevamEttirFark.
  EXPECT_EQ(ladder.TumListeyiCarp, -1.0f);
  EXPECT_EQ(ladder.Adet, 7);
}

TEST_F(TuningTool, AnEditKeepsTheFilesLayoutAndKeyOrder) {
  // Arrays one entry a line and four spaces, keys out of the table's own order, no final newline.
  const std::string expanded =
      "{\n    \"sprites\": [\n        \"A\"\n    ],\n    \"buyCounts\": {\n        \"additionMode\": \"FarkaGore\",\n"
      "        \"list\": [\n            3,\n            4\n        ]\n    },\n"
      "    \"buttonPrices\": {\n        \"additionMode\": \"OranaGore\",\n        \"list\": [\n            10,\n            13\n        ]\n    }\n}";
  // The opposite layout to the one above: everything on one line, with a final newline. Both must
  // survive an edit.
  const std::string oneLine = R"({"Values": [0, 150, 162], "TumListeyiCarp": 1.0, "Adet": 3})" "\n";
  const struct {
    const char* file;
    std::string text;
    std::vector<std::string> op;
    // The one stretch of text that the edit may change. For an appended element it includes the
    // line before, which gains a comma.
    std::string from, to;
  } cases[] = {
      {"DataOfBuyButton.json", expanded, {"SetMode", "buyCounts", "OranaGore"}, "\"FarkaGore\"", "\"OranaGore\""},
      {"DataOfBuyButton.json", expanded, {"AddElement", "buyCounts", "9"}, "            4\n", "            4,\n            9\n"},
      {"PriceList0.json", oneLine, {"MultipleValues", "2"}, "[0, 150, 162], \"TumListeyiCarp\": 1.0", "[0, 300, 324], \"TumListeyiCarp\": 2.0"},
  };
  for (const auto& c : cases) {
    const auto file = dir / c.file;
    WriteBytes(file, c.text);
    std::vector<std::string> args = {file.string()};
    args.insert(args.end(), c.op.begin(), c.op.end());
    const auto r = Run(args);
    ASSERT_EQ(r.exitCode, 0) << c.op[0] << ": " << r.error;
    std::string want = c.text;
    // Replaces the first match only, so from has to be found in the text and its first match must
    // be the intended place. The byte comparison that follows then covers spacing, key order and
    // the end of the file.
    want.replace(want.find(c.from), c.from.size(), c.to);
    EXPECT_EQ(ReadBytes(file), want) << c.op[0];
  }
}

TEST_F(TuningTool, BuildsANewTableFromItsDefaults) {
  const auto file = dir / "Fresh.json";
  const std::vector<std::vector<std::string>> steps = {
      {"New"},
      {"AddElement", "levelNosOfAddingRow", "3"},
      {"AddElement", "levelNosOfAddingRow"},  // the default row value, 20
      {"SetMode", "levelNosOfAddingRow", "OranaGore"},
  };
  for (const auto& s : steps) {
    // The file name Fresh.json does not tell which table it holds, so --table is given with each
    // step. PriceList3.json further down needs no such option.
    std::vector<std::string> args = {file.string(), "--table", "DataOfGrids"};
    args.insert(args.end(), s.begin(), s.end());
    const auto r = Run(args);
    ASSERT_EQ(r.exitCode, 0) << s[0] << ": " << r.error;
  }
  const auto grids = DataOfGrids::Load(file);
  // The 3 was given and the 20 is the default of the AddElement call without a value. The mode
  // change afterwards leaves the entries alone.
  EXPECT_EQ(grids.levelNosOfAddingRow.Entries(), (std::vector<int>{3, 20}));
  EXPECT_EQ(grids.levelNosOfAddingRow.additionMode, InfList<int>::Mode::OranaGore);
  EXPECT_EQ(grids.trashOpenLevel, 10);

  // New must not overwrite: the two entries added above have to be there still after the refusal.
  const auto again = Run({file.string(), "--table", "DataOfGrids", "New"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.error.find("already exists"), std::string::npos);
  EXPECT_EQ(DataOfGrids::Load(file).levelNosOfAddingRow.Count(), 2);

  const auto ladder = dir / "PriceList3.json";
  ASSERT_EQ(Run({ladder.string(), "New"}).exitCode, 0);
  EXPECT_EQ(PriceList::Load(ladder).ToJson(), PriceList{}.ToJson());
  // Float lists have a default of their own, 30 for this one, as checked two lines down.
  const auto floats = Run({File("DataOfScrapers.json"), "AddElement", "scrapeSpeeds"});
  ASSERT_EQ(floats.exitCode, 0) << floats.error;
  EXPECT_EQ(DataOfScrapers::Load(dir / "DataOfScrapers.json").scrapeSpeeds.Entries().back(), 30.0f);
}

TEST_F(TuningTool, ShowPrintsTheContinuationAndWritesNothing) {
  const std::string before = ReadBytes(dir / "DataOfGrids.json");
  const auto r = Run({File("DataOfGrids.json"), "Show", "levelNosOfAddingRow", "5"});
  ASSERT_EQ(r.exitCode, 0) << r.error;
  // Stored entries have a space before the value and continued ones a "~". The last stored step is
  // 12 - 7 = 5, which gives 17 and then 22. The 5 in the command is the number of rows, hence
  // indices 0 to 4.
  EXPECT_NE(r.output.find("\n0  3\n1  7\n2  12\n3 ~17\n4 ~22\n"), std::string::npos) << r.output;
  EXPECT_EQ(ReadBytes(dir / "DataOfGrids.json"), before);
}

TEST_F(TuningTool, AnOperationThatChangesNothingLeavesTheFileAsWritten) {
  const auto file = dir / "DataOfGrids.json";
  // Written without any spaces, so even a rewrite with the same values but other spacing would
  // show in the byte comparison.
  const std::string compact = R"({"levelNosOfAddingRow":{"additionMode":0,"list":[3,7]},"trashOpenLevel":10})";
  WriteBytes(file, compact);
  // The list already has just the two entries that ClearList keeps, so there is nothing to remove
  // and the file must not be written.
  const auto r = Run({file.string(), "ClearList", "levelNosOfAddingRow"});
  EXPECT_EQ(r.exitCode, 0) << r.error;
  EXPECT_NE(r.output.find("nothing changed"), std::string::npos);
  EXPECT_EQ(ReadBytes(file), compact);
}

TEST_F(TuningTool, RefusesBadInputWithOneLineAndLeavesTheFileUntouched) {
  // The second-to-last entry is 0, so continuing by ratio would mean dividing 100 by 0.
  WriteBytes(dir / "PriceList9.json", R"({"Values": [5, 0, 100], "TumListeyiCarp": 1.0, "Adet": 10})");
  WriteBytes(dir / "Broken.json", "{\"Values\": [1, 2");
  WriteBytes(dir / "notes.json", "{}");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string part;
  };
  const std::string scrapers = File("DataOfScrapers.json");
  // Several cases fix which complaint wins. Absent.json with DataOfBoss is a usage error, so the
  // table's lack of lists is noticed before the missing file. "-3" is read as a value for N, not
  // as an option. Factors are judged by their whole part: 0.9 would zero the prices, 1.5 would
  // change nothing and -2 would turn them negative, so these exit with 1. Number texts must be
  // plain: a leading plus or space, a hexadecimal form or a decimal comma is refused.
  const Case cases[] = {
      {{}, 2, "expected a FILE and an OPERATION"},
      {{scrapers}, 2, "expected a FILE and an OPERATION"},
      {{scrapers, "Sort", "scraperHealts"}, 2, "unknown operation \"Sort\""},
      {{scrapers, "AddValues"}, 2, "AddValues needs a FIELD"},
      {{scrapers, "AddValues", "scraperHealths"}, 2, "has no infinite list 'scraperHealths' (its lists: scraperHealts, scrapeSpeeds, damagesToBoss)"},
      {{scrapers, "AddValues", "scraperHealts", "extra"}, 2, "too many arguments"},
      {{scrapers, "MultipleValues"}, 2, "works on a price ladder"},
      {{File("DataOfBoss.json"), "AddValues", "BossHealts"}, 2, "DataOfBoss has no infinite list"},
      {{File("PriceList0.json"), "ListeyiDevamEttirFark", "many"}, 2, "N must be a whole number"},
      {{File("PriceList0.json"), "ListeyiDevamEttirFark", "2000000"}, 2, "N must be a whole number from 0 to 1000000"},
      {{File("PriceList0.json"), "MultipleValues", "inf"}, 2, "FACTOR must be a finite number"},
      {{File("PriceList0.json"), "MultipleValues", "2x"}, 2, "FACTOR must be a finite number"},
      {{scrapers, "Show", "scraperHealts", "-3"}, 2, "N must be a whole number"},
      {{scrapers, "AddElement", "scraperHealts", "1.5"}, 2, "VALUE must be a 32-bit whole number"},
      {{scrapers, "AddElement", "scraperHealts", "99999999999"}, 2, "VALUE must be a 32-bit whole number"},
      {{scrapers, "AddElement", "scrapeSpeeds", "1e99"}, 2, "VALUE must be a number"},
      {{scrapers, "AddElement", "scrapeSpeeds", "1e-50"}, 2, "VALUE must be a number"},  // underflows to 0
      {{scrapers, "AddElement", "scrapeSpeeds", "2,5"}, 2, "VALUE must be a number"},
      {{scrapers, "AddElement", "scrapeSpeeds", "nan"}, 2, "VALUE must be a finite number"},
      {{File("PriceList0.json"), "MultipleValues", "+2"}, 2, "FACTOR must be a finite number"},
      {{File("PriceList0.json"), "MultipleValues", " 2"}, 2, "FACTOR must be a finite number"},
      {{File("PriceList0.json"), "MultipleValues", "0x2"}, 2, "FACTOR must be a finite number"},
      {{scrapers, "SetMode", "scraperHealts"}, 2, "SetMode needs a MODE"},
      {{scrapers, "SetMode", "scraperHealts", "Ratio"}, 2, "MODE must be FarkaGore, OranaGore, 0 or 1"},
      {{scrapers, "New"}, 1, "already exists"},
      {{scrapers, "New", "now"}, 2, "too many arguments"},
      {{scrapers, "AddValues", "scraperHealts", "--force"}, 2, "--force applies to MultipleValues only"},
      {{scrapers, "AddValues", "scraperHealts", "--forced"}, 2, "unknown option \"--forced\""},
      {{File("PriceList0.json"), "MultipleValues", "0.9"}, 1,
       "TumListeyiCarp 0.9 is taken as its whole part 0, so every price would become 0 (add --force if that is meant)"},
      {{File("PriceList0.json"), "MultipleValues", "1.5"}, 1, "TumListeyiCarp 1.5 is taken as its whole part 1, so Values would not change"},
      {{File("PriceList0.json"), "MultipleValues", "-2"}, 1, "so the prices would turn negative"},
      {{scrapers, "AddValues", "scraperHealts", "--data-dir"}, 2, "--data-dir needs a folder"},
      {{File("notes.json"), "AddValues", "x"}, 2, "cannot tell the table from the file name"},
      {{File("notes.json"), "AddValues", "x", "--table", "Nope"}, 2, "unknown table \"Nope\""},
      {{File("Broken.json"), "--table", "PriceList", "MultipleValues"}, 1, "Broken.json: not valid JSON"},
      {{File("Absent.json"), "--table=DataOfBoss", "Show", "x"}, 2, "DataOfBoss has no infinite list"},
      {{File("PriceList4.json"), "MultipleValues"}, 1, "PriceList4.json: file not found"},
      {{File("PriceList9.json"), "ListeyiDevamEttirOran"}, 1,
       "PriceList9.json: ListeyiDevamEttirOran: The ratio is undefined: the second-to-last entry is 0; the file is unchanged"},
      {{File("PriceList9.json"), "ListeyiDevamEttirOran", "20"}, 1, "the file is unchanged"},
  };
  // Taken after the three extra files are written and before the first command, so it covers all
  // that the commands could damage.
  std::vector<std::pair<std::filesystem::path, std::string>> before;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) before.emplace_back(e.path(), ReadBytes(e.path()));
  for (const auto& c : cases) {
    const auto r = Run(c.args);
    // Labels a failure by its last argument; back() on an empty vector is undefined, hence the
    // separate text for the case without arguments.
    std::string line = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(r.exitCode, c.exitCode) << line << ": " << r.error;
    EXPECT_NE(r.error.find(c.part), std::string::npos) << line << ": " << r.error;
    // The error text carries no line break, not even at its end, so the caller has to add one when
    // printing.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
    EXPECT_TRUE(r.output.empty()) << r.output;
  }
  // The count reveals added files, which the loop below would miss because it visits only the
  // paths recorded earlier.
  EXPECT_EQ(FileCount(), static_cast<int>(before.size())) << "no file made or lost";
  for (const auto& [path, text] : before) EXPECT_EQ(ReadBytes(path), text) << path;
}

}  // namespace
