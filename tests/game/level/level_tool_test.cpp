/*
 * Drives the level tool in process: each test hands RunLevelTool an argument list and judges the
 * exit code, output, error and the files left on disk. GoogleTest builds a new fixture per test,
 * so a test starts with its own copy of the authored asset and an empty levels folder, and writes
 * the level files it needs before calling Run. Exit code 0 means success, 1 a command that failed
 * and 2 a malformed command line. Commands that must not write are checked by comparing Files()
 * before and after. Messages are matched literally, so rewording one in the tool means changing it
 * here.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <nlohmann/json.hpp>

#include "game/level/level_file.h"
#include "game/level/level_tool.h"
#include "tests/game/level/level_test_support.h"

namespace {

using namespace level_test;

// The tool over a copy of the authored asset and an empty level folder.
class LevelTool : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so dir has to stay above the two paths built
  // from it.
  ScratchDir dir;
  fs::path asset = dir / "tuning" / "LevelScriptable.json";
  fs::path levels = dir / "levels";

  void SetUp() override {
    fs::create_directories(asset.parent_path());
    fs::create_directories(levels);
    // capture and init rewrite the asset, so they get a copy; working on the repository's file
    // would change the shipped tuning and carry over from one test to the next.
    fs::copy_file(RepoDataDir() / "tuning" / "LevelScriptable.json", asset);
  }

  // The third setting, a callback reporting problems in the data folder, is left empty here; the
  // check test calls RunLevelTool directly to pass one. A --levels in args takes the place of the
  // folder given here.
  LevelToolResult Run(std::vector<std::string> args) { return RunLevelTool(args, {asset, levels, {}}); }

  // Every file under the scratch folder with its text, to see that nothing was written.
  std::map<std::string, std::string> Files() const {
    // Keyed by path, so comparing two snapshots catches a file that was created, removed or
    // changed.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      if (e.is_regular_file()) files[e.path().string()] = ReadText(e.path());
    return files;
  }
};

TEST_F(LevelTool, ShowPrintsTheRowsOfKindNumbers) {
  // The file stores columns from top to bottom while show prints rows, so the second printed row
  // takes the second cell of each column: 1, 0 and 9.
  WriteText(levels / "Seviye_3.json", "[[0,1,1,7],[0,0,2,6],[0,9,9,7]]");
  const LevelToolResult r = Run({"show", "3"});
  EXPECT_EQ(r.exitCode, 0) << r.error;
  // Cutting at the start of the damage part lets the table be compared exactly, layout included.
  EXPECT_EQ(r.output.substr(0, r.output.find("level 3 plays")), "Seviye_3: 3 columns x 4 rows, normal level\n"
                                                                 "0 0 0\n"
                                                                 "1 0 9\n"
                                                                 "1 2 9\n"
                                                                 "7 6 7\n");
  EXPECT_NE(r.output.find("no damage shown"), std::string::npos) << "no block kind table beside the asset";
}

// What a designer needs to see of a level: its factors and what each column deals at them, from
// the block kinds beside the asset (a kind that deals more makes its column deal more).
TEST_F(LevelTool, ShowPrintsEachColumnsDamageAtTheLevelsFactors) {
  // Kinds that deal 2, 30 and nothing, and the chest; difficulty 10 at every level.
  nlohmann::json kinds = nlohmann::json::array();
  // The position in this list is the kind number used in the level files, so the order matters: 0
  // is Tahta, 1 is Tas, 7 is the chest.
  const char* names[] = {"Tahta", "Tas", "Altin", "Elmas", "Zumrut", "Lav", "HediyeKutusu", "Sandik", "Boss", "LineKiller"};
  for (int k = 0; k < 10; ++k)
    kinds.push_back({{"NAME", names[k]}, {"KAZIMA_HIZI", 1}, {"UZUNLUGU_KAC_BLOK", 1},
                     {"HASAR", k == 0 ? 2 : k == 1 ? 30 : 0}, {"KAZILABILIR_MI", k < 2}, {"PARA", k == 0 ? 3 : k == 1 ? 6 : 0}});
  // The tool looks for this table beside the asset. The previous test leaves it out and gets "no
  // damage shown" instead of an error.
  WriteText(asset.parent_path() / "DataOfBlocks.json", nlohmann::json{{"list", kinds}}.dump());
  nlohmann::json a = nlohmann::json::parse(ReadText(asset));
  // Level 3 lies past the end of these two-entry lists; with equal entries the value stays 10
  // there, and 2 for the coins, which keeps the sums below easy to follow.
  a["difficulty"] = {{"additionMode", "FarkaGore"}, {"list", {10.0, 10.0}}};
  a["coinFactors"] = {{"additionMode", "FarkaGore"}, {"list", {2.0, 2.0}}};
  a["failedDropEasing"] = 0.8;
  WriteText(asset, a.dump());
  WriteText(levels / "Seviye_3.json", "[[0,0,2,7],[1,0,2,7],[0,1,1,7]]");
  const LevelToolResult r = Run({"show", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.error;
  // Damage is HASAR times difficulty, coins are PARA times coin factor, summed down the column.
  // Column 1 holds kinds 1, 0, 2 and 7: 30 x 10 + 2 x 10 = 320 damage, the biggest block being
  // 300, and 6 x 2 + 3 x 2 = 18 coins.
  EXPECT_NE(r.output.find("level 3 plays Seviye_3: difficulty 10, coin factor 2, eased x0.8 per failed drop\n"
                          "column 0: damage 40 (biggest block 20), coins 12\n"
                          "column 1: damage 320 (biggest block 300), coins 18\n"
                          "column 2: damage 620 (biggest block 300), coins 30\n"),
            std::string::npos)
      << r.output;
}

TEST_F(LevelTool, AFileThatDoesNotLoadIsAnErrorNamingItsPlaceAndNoTableIsShown) {
  // Text positions count from 1 and table positions from 0. In the first case the minus sign is
  // the 25th character of the line, in the third column and second row, hence column 25 but table
  // column 2, row 1.
  const std::pair<std::string, std::string> cases[] = {
      {"[[0,1,1,7],[0,0,2,6],[0,-1,9,7]]", ": line 1, column 25 (table column 2, row 1): texture index -1 is outside the texture list (10 textures)"},
      {"[[0,1,1,7],\n [0,0,2,6],\n [0,9,", ": line 3, column 7: expected an integer (found the end of the text)"},
      {"null", ": the table is null"},
  };
  for (const auto& [text, where] : cases) {
    WriteText(levels / "Seviye_3.json", text);
    // Taken after the broken file is written, so the comparison below covers just what the
    // commands do.
    const auto before = Files();
    for (const char* command : {"show", "summary"}) {
      const LevelToolResult r = Run({command, "3"});
      EXPECT_EQ(r.exitCode, 1) << text;
      EXPECT_EQ(r.error, (levels / "Seviye_3.json").string() + where) << text;
      EXPECT_EQ(r.output.find("Seviye_3: "), std::string::npos) << r.output;  // no table under its name
      EXPECT_EQ(r.output.find("Seviye_3,"), std::string::npos) << r.output;
    }
    // Even with --save an unreadable table must stay as it is; replacing it would destroy a
    // designer's work over one mistyped character.
    EXPECT_EQ(Run({"rebalance", "3", "--save"}).exitCode, 1);
    EXPECT_EQ(Files(), before) << text;
  }
}

TEST_F(LevelTool, ReadOnlyCommandsNeverWriteAndALevelWithoutAFileIsAnError) {
  const auto before = Files();
  // These commands need an existing table and must report its absence; making one up would show
  // the designer a level that is stored nowhere.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"show", "10"}, {"summary", "10"},
                                               {"render", "10", "-o", (dir / "x.png").string()}}) {
    const LevelToolResult r = Run(args);
    EXPECT_EQ(r.exitCode, 1) << args[0];
    EXPECT_EQ(r.error, "level 10 has no file: " + (levels / "Seviye_10.json").string() + " (synth 10 --save makes one)");
  }
  // next and prev work on the numbers alone, so they succeed without level files.
  EXPECT_EQ(Run({"next", "9"}).exitCode, 0);
  EXPECT_EQ(Run({"prev", "11"}).exitCode, 0);
  // Without --save a level without a file is synthesised in memory and written nowhere.
  EXPECT_EQ(Run({"synth", "10"}).exitCode, 0);
  EXPECT_EQ(Run({"rebalance", "10"}).exitCode, 0);
  EXPECT_EQ(Files(), before);
  // init stores its result in the asset even without --save, so it has to come after the snapshot
  // comparison. The level file is still not created.
  ASSERT_EQ(Run({"init", "10"}).exitCode, 0);
  EXPECT_FALSE(fs::exists(levels / "Seviye_10.json"));
}

TEST_F(LevelTool, AnAssetRewriteKeepsTheFilesLayout) {
  const std::string before = ReadText(asset);
  // The scratch levels folder is empty, so capture reads the shipped table; what it rewrites is
  // the scratch copy of the asset.
  ASSERT_EQ(Run({"capture", "1", "--levels", (RepoDataDir() / "levels").string()}).exitCode, 0);
  const std::string after = ReadText(asset);
  // The capture adds curve keys: lines are added, none of the file's own lines is rewritten.
  std::istringstream in(before);
  std::size_t lines = 0, kept = 0;
  // Lines are searched for anywhere, because added keys shift the ones below. The appended newline
  // stops a line from matching the start of a longer one: a last list entry that gained a comma
  // counts as changed. The subtraction below is unsigned and relies on the asset having at least
  // three lines.
  for (std::string line; std::getline(in, line); ++lines) kept += after.find(line + "\n") != std::string::npos ? 1 : 0;
  EXPECT_GT(after.size(), before.size());
  EXPECT_GE(kept, lines - 3) << after;  // the seviyeNumarasi line and the ends of grown lists at most
}

TEST_F(LevelTool, NumbersPastTheUniqueLevelsShowTheTableOfTheCycleTheyPlay) {
  // The asset itself is asked which table level 73 plays, so the test does not repeat the cycle
  // rule. Just that table gets a file, so picking another would fail.
  const int table = LevelScriptable::Load(asset).TableOf(73);
  const std::string name = "Seviye_" + std::to_string(table);
  WriteText(levels / (name + ".json"), "[[0,8,7]]");
  const LevelToolResult r = Run({"show", "73"});
  EXPECT_EQ(r.exitCode, 0) << r.error;
  // rfind with position 0 can match at the very start and nowhere else, so this reads as "starts
  // with". The same idiom is used further down.
  EXPECT_EQ(r.output.rfind(name + ": 1 columns x 3 rows", 0), 0u) << r.output;
}

TEST_F(LevelTool, SynthIsRepeatableBySeedAndSavesOnlyWhenAsked) {
  WriteText(levels / "Seviye_30.json", "[[0,7],[0,7],[0,7],[0,7]]");
  const LevelToolResult a = Run({"synth", "30", "--seed", "123"});
  // Options may stand before the command and take their value after an equals sign; both spellings
  // must lead to the same seed and so to the same table.
  const LevelToolResult b = Run({"--seed=123", "synth", "30"});
  EXPECT_EQ(a.exitCode, 0) << a.error;
  EXPECT_EQ(a.output, b.output);
  EXPECT_EQ(ReadText(levels / "Seviye_30.json"), "[[0,7],[0,7],[0,7],[0,7]]");
  const LevelToolResult saved = Run({"synth", "30", "--seed", "123", "--save"});
  EXPECT_EQ(saved.exitCode, 0) << saved.error;
  // The saving run prints the same table first, so a designer can preview a seed and then save
  // exactly what was shown.
  EXPECT_EQ(saved.output.rfind(a.output, 0), 0u);
  EXPECT_NE(ReadText(levels / "Seviye_30.json"), "[[0,7],[0,7],[0,7],[0,7]]");
}

TEST_F(LevelTool, SynthAllWritesEveryLevelTheSameWayForTheSameSeed) {
  const fs::path other = dir / "other";
  fs::create_directories(other);
  // Both runs start from a folder without level files; equal seeds then have to give equal files,
  // whichever folder they go to.
  ASSERT_EQ(Run({"synth-all", "--seed", "8", "--force"}).exitCode, 0);
  ASSERT_EQ(Run({"synth-all", "--seed", "8", "--force", "--levels", other.string()}).exitCode, 0);
  for (int n = 1; n <= 50; ++n) {
    const std::string name = "Seviye_" + std::to_string(n) + ".json";
    const auto text = ReadText(levels / name);
    ASSERT_TRUE(ParseLevelTable(text).has_value()) << n;
    EXPECT_EQ(ReadText(other / name), text) << n;
  }
  EXPECT_FALSE(fs::exists(levels / "Seviye_51.json"));
  // Over existing files the loads draw nothing, so a rerun with the same seed repeats itself.
  ASSERT_EQ(Run({"synth-all", "--seed", "8", "--force"}).exitCode, 0);
  // Read after the second run, not the first: the first began with an empty folder, while the
  // second and third both run over existing files, so those two are the ones to compare.
  const std::string once = ReadText(levels / "Seviye_40.json");
  ASSERT_EQ(Run({"synth-all", "--seed", "8", "--force"}).exitCode, 0);
  EXPECT_EQ(ReadText(levels / "Seviye_40.json"), once);
}

TEST_F(LevelTool, SynthAllWritesOnlyWithForceAndKeepsTheOldFiles) {
  WriteText(levels / "Seviye_4.json", "[[0,8,7]]");
  const auto before = Files();
  // Without --force the command reports how many files it would replace, here the single
  // Seviye_4.json, and leaves the folder untouched.
  LevelToolResult r = Run({"synth-all"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.error, "synth-all would rewrite Seviye_1.json to Seviye_50.json in " + levels.string() +
                         " (1 of them exist); nothing written: run it with --force to write them");
  EXPECT_EQ(Files(), before);
  r = Run({"synth-all", "--force"});
  ASSERT_EQ(r.exitCode, 0) << r.error;
  const auto copied = r.output.find("copied the 1 existing level files to ");
  ASSERT_NE(copied, std::string::npos) << r.output;
  // The searched phrase, from "copied" to the space after "to", is 37 characters long, so the
  // folder name starts at copied + 37 and runs to the end of that line.
  const std::string backup = r.output.substr(copied + 37, r.output.find('\n', copied) - copied - 37);
  // The backup goes beside the levels folder, not inside it.
  EXPECT_EQ(fs::path(backup).parent_path(), dir.path());
  EXPECT_EQ(ReadText(fs::path(backup) / "Seviye_4.json"), "[[0,8,7]]");
  EXPECT_NE(ReadText(levels / "Seviye_4.json"), "[[0,8,7]]");
}

TEST_F(LevelTool, CheckReadsEveryLevelAsTheGameDoesAndFailsOnAnyError) {
  for (int n = 1; n <= 50; ++n)
    fs::copy_file(RepoDataDir() / "levels" / ("Seviye_" + std::to_string(n) + ".json"), levels / ("Seviye_" + std::to_string(n) + ".json"));
  LevelToolResult r = Run({"check"});
  EXPECT_EQ(r.exitCode, 0) << r.error << r.output;
  EXPECT_EQ(r.output, "checked 50 levels in " + levels.string() + ": 0 errors\n");

  const auto before = Files();
  WriteText(levels / "Seviye_3.json", "[[0,1,1,7],[0,0");  // truncated
  WriteText(levels / "Seviye_12.json", "[[0,1,1],[0,0,2]]");  // no chest
  fs::remove(levels / "Seviye_20.json");
  WriteText(levels / "Seviye_51.json", "[[0,7]]");  // never played: a warning only
  std::vector<std::string> problems;
  // The callback stands in for the checks on the tuning and text files. It must be called once,
  // with the folder that holds tuning and levels, and each line it returns is printed as an error
  // and counted.
  r = RunLevelTool({"check"}, {asset, levels, [&](const fs::path& data) {
                                 problems.push_back(data.string());
                                 return std::vector<std::string>{"PriceList0.json: field 'Values': broken"};
                               }});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(problems, std::vector<std::string>{dir.path().string()});
  // The 4 errors are the truncated file, the missing chest, the missing level 20 and the
  // callback's line; the warning for level 51 is not counted. The truncated text has 15
  // characters, so its end is reported at column 16.
  for (const std::string& line : {
           "error: JSON çözümlenirken hata: " + (levels / "Seviye_3.json").string() + ": line 1, column 16: expected ',' or ']' in column 1 (found the end of the text)\n",
           "error: Level 12 (" + (levels / "Seviye_12.json").string() + ") has no chest, so it could never be won; its table is not loaded\n",
           "error: " + (levels / "Seviye_20.json").string() + ": missing, so the game would play a table synthesised at random\n",
           "warning: " + (levels / "Seviye_51.json").string() + ": past the asset's 50 unique levels, so never played\n",
           std::string("error: PriceList0.json: field 'Values': broken\n"),
           "checked 50 levels in " + levels.string() + " and the tuning and texts in " + dir.path().string() +
               ": 4 errors\n"})
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

TEST_F(LevelTool, SummaryPrintsTheInspectorLines) {
  WriteText(levels / "Seviye_1.json", "[[0,0,0,7],[0,0,0,7]]");
  const LevelToolResult r = Run({"summary", "1"});
  EXPECT_EQ(r.exitCode, 0) << r.error;
  // The percentages leave the chest out: two of the eight cells are chests, yet wood is shown as
  // 100.
  EXPECT_NE(r.output.find("Seviye_1, normal level\nTahta: %100\nTas: %0\n"), std::string::npos) << r.output;
}

TEST_F(LevelTool, NextAndPrevPrintTheLevelReached) {
  // The result is held within 1 to 50, the asset's unique levels: next from 50 stays there, next
  // from 60 comes back to 50, and prev from 1 stays at 1.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"next", "7"}, "8\n"}, {{"next", "50"}, "50\n"}, {{"next", "60"}, "50\n"}, {{"prev", "7"}, "6\n"}, {{"prev", "1"}, "1\n"}};
  for (const auto& [args, reached] : cases) {
    const LevelToolResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.error;
    EXPECT_TRUE(r.output.ends_with(reached)) << args[0] << " " << args[1] << ": " << r.output;
  }
}

TEST_F(LevelTool, RebalanceLogsTheDistributionsAndSavesOnlyWhenAsked) {
  WriteText(levels / "Seviye_25.json", "[[0,0,0,0,7],[0,0,0,0,7]]");
  const LevelToolResult r = Run({"rebalance", "25"});
  EXPECT_EQ(r.exitCode, 0) << r.error;
  // Unlike the summary, this distribution counts the chests: two columns of four woods and one
  // chest give 8 and 2.
  EXPECT_NE(r.output.find("info: Current Distribution: { Tahta: 8, Sandik: 2 }\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("info: Ideal Distribution: { Tahta: "), std::string::npos);
  EXPECT_NE(r.output.find("info: IDEALBLOCKTYPE index: "), std::string::npos);
  EXPECT_EQ(ReadText(levels / "Seviye_25.json"), "[[0,0,0,0,7],[0,0,0,0,7]]");
  EXPECT_EQ(Run({"rebalance", "25", "--save"}).exitCode, 0);
  EXPECT_NE(ReadText(levels / "Seviye_25.json"), "[[0,0,0,0,7],[0,0,0,0,7]]");
}

TEST_F(LevelTool, RebalanceKeepsTheTopWoodTheBossAndTheChestRows) {
  // Shipped level 1: rebalancing once made it chestless, so every drop failed.
  fs::copy_file(RepoDataDir() / "levels" / "Seviye_1.json", levels / "Seviye_1.json",
                fs::copy_options::overwrite_existing);
  // Row 0, the boss row and the chest row are fixed here, which leaves rows 1 and 2 of each column
  // free to change.
  WriteText(levels / "Seviye_3.json", "[[0,1,2,8,7],[0,3,4,8,7]]");
  for (const char* level : {"1", "3"}) {
    const std::string before = ReadText(levels / (std::string("Seviye_") + level + ".json"));
    ASSERT_EQ(Run({"rebalance", level, "--save"}).exitCode, 0) << level;
    const nlohmann::json was = nlohmann::json::parse(before);
    const nlohmann::json now = nlohmann::json::parse(ReadText(levels / (std::string("Seviye_") + level + ".json")));
    ASSERT_EQ(now.size(), was.size());
    for (std::size_t c = 0; c < now.size(); ++c)
      for (std::size_t r = 0; r < now[c].size(); ++r) {
        const int kind = was[c][r].get<int>();
        // Fixed cells are recognised by the table from before the run. Free cells may take another
        // kind but never the chest, which would end the column early.
        if (r == 0 || kind == 7 || kind == 8) EXPECT_EQ(now[c][r], kind) << level << " column " << c << " row " << r;
        else EXPECT_NE(now[c][r], 7) << "no free cell becomes a chest";
      }
  }
}

TEST_F(LevelTool, ATableWithoutAChestIsNotSaved) {
  WriteText(levels / "Seviye_6.json", "[[0,0,0,1],[0,0,0,1]]");
  const LevelToolResult r = Run({"rebalance", "6", "--save"});
  // The chest is checked before saving, so the refusal leaves the old file as it was.
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.error.find("level 6: the table has no chest row"), std::string::npos) << r.error;
  EXPECT_EQ(ReadText(levels / "Seviye_6.json"), "[[0,0,0,1],[0,0,0,1]]");
}

TEST_F(LevelTool, CaptureWritesTheNewKeysIntoTheAsset) {
  WriteText(levels / "Seviye_10.json", "[[0,1,1,7]]");
  const LevelScriptable before = LevelScriptable::Load(asset);
  const LevelToolResult r = Run({"capture", "10"});
  EXPECT_EQ(r.exitCode, 0) << r.error;
  const LevelScriptable after = LevelScriptable::Load(asset);
  // Curves are indexed by kind number, so entry 1 belongs to Tas.
  const eng::Curve& stone = after.blokYogunlukEgrileri[1].second;
  EXPECT_EQ(stone.keyCount(), before.blokYogunlukEgrileri[1].second.keyCount() + 1);
  bool found = false;
  // Level 10 of 50 gives the key time 0.2, and two stones among the four cells give the value 0.5.
  for (const auto& k : stone.keys()) found = found || (k.time == 0.2f && k.value == 0.5f);
  EXPECT_TRUE(found);
  EXPECT_NE(r.output.find("Tas: 0.500000"), std::string::npos) << r.output;
}

TEST_F(LevelTool, InitGivesAnEmptyLevelATableAndStoresItWithTheAsset) {
  WriteText(levels / "Seviye_4.json", "[]");
  const LevelToolResult r = Run({"init", "4"});
  EXPECT_EQ(r.exitCode, 0) << r.error;
  const LevelScriptable after = LevelScriptable::Load(asset);
  EXPECT_EQ(after.seviyeNumarasi, 4);
  // init turns the empty table into a default 5 by 5 one and stores it in the asset together with
  // the level number; the level file keeps its empty list.
  EXPECT_EQ(after.BLOKLAR, Table2D<Texture>(5, 5));
  EXPECT_EQ(ReadText(levels / "Seviye_4.json"), "[]");
  // An empty table has no chest: it is never written as a level.
  const LevelToolResult saved = Run({"init", "4", "--save"});
  EXPECT_NE(saved.exitCode, 0);
  EXPECT_NE(saved.error.find("no chest row"), std::string::npos) << saved.error;
  EXPECT_EQ(ReadText(levels / "Seviye_4.json"), "[]");
}

// A table the game would refuse to load is not converted, and the line says which bound.
TEST_F(LevelTool, ConvertDatRefusesATableLargerThanTheGameLoads) {
  // Each case breaks one bound and respects the other two: 64 columns of 400 rows pass both side
  // limits but make 25600 cells.
  const struct {
    int columns, rows;
    const char* why;
  } cases[] = {{65, 1, "more than 64 columns"}, {1, 1001, "more than 1000 rows"}, {64, 400, "more than 20000 cells"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const fs::path old = dir / ("old-" + std::to_string(c.columns) + "x" + std::to_string(c.rows));
    fs::create_directories(old);
    WriteBytes(old / "Seviye_9.dat", DatTable(std::vector<std::vector<std::int32_t>>(
                                         std::size_t(c.columns), std::vector<std::int32_t>(std::size_t(c.rows), 1))));
    const LevelToolResult r = Run({"convert-dat", old.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.error.find((old / "Seviye_9.dat").string()), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("not converted"), std::string::npos) << r.error;
    // A refused table must leave no JSON behind that could be taken for a converted level.
    EXPECT_FALSE(fs::exists(old / "Seviye_9.json"));
  }
}

TEST_F(LevelTool, ConvertDatPrintsWhatHappenedToEachFile) {
  const fs::path old = dir / "old";
  fs::create_directories(old);
  WriteBytes(old / "Seviye_2.dat", DatTable({{0, 7}}));
  LevelToolResult r = Run({"convert-dat", old.string()});
  EXPECT_EQ(r.exitCode, 0) << r.error;
  EXPECT_EQ(r.output, "info: " + (old / "Seviye_2.json").string() + " başarıyla oluşturuldu.\n");
  // Three bytes cannot hold even one 32-bit integer, so this file has to be reported by name.
  WriteBytes(old / "Seviye_3.dat", {1, 2, 3});
  r = Run({"convert-dat", old.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.error.rfind("Hata: " + (old / "Seviye_3.dat").string(), 0), 0u) << r.error;
  // Without a folder: the asset's sourceFolder, relative to the data folder.
  r = Run({"convert-dat"});
  EXPECT_EQ(r.output, "info: Hiç .dat dosyası bulunamadı.\n");
  r = Run({"convert-dat", (dir / "nowhere").string()});
  EXPECT_EQ(r.exitCode, 1);
  // Log messages are part of the output, so this failure is read there and not in r.error.
  EXPECT_EQ(r.output, "error: Kaynak klasör bulunamadı!\n");
}

TEST_F(LevelTool, RenderWritesAPicture) {
  WriteText(levels / "Seviye_5.json", "[[0,1,2,3,4,5,6,7],[0,8,9,9,0,0,0,7]]");
  const fs::path png = dir / "level.png";
  const LevelToolResult r = Run({"render", "5", "-o", png.string()});
  EXPECT_EQ(r.exitCode, 0) << r.error;
  const std::string bytes = ReadText(png);
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
  // so the width lies at byte 16 and the height at 20, both big-endian. The casts matter because
  // char may be signed: a byte of 0x80 or more would otherwise turn negative and spoil the other
  // bits.
  const auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  EXPECT_GT(be32(16), 2 * 28);  // width: at least the two columns
  EXPECT_GT(be32(20), 8 * 28);  // height: at least the eight rows
}

TEST_F(LevelTool, ABadCommandLineIsExitTwoWithOneLine) {
  // The cases cover a missing or unknown command, a missing, malformed or surplus argument, an
  // option without its value, and options the command does not take, such as --save with show.
  const std::vector<std::string> cases[] = {
      {}, {"fly"}, {"show"}, {"show", "0"}, {"show", "x3"}, {"show", "3", "4"}, {"show", "3", "--save"},
      {"render", "3"}, {"show", "3", "-o", "a.png"}, {"synth-all", "3"}, {"--seed", "-1", "synth", "3"}, {"show", "3", "--colour"},
      {"convert-dat", "a", "b"}, {"--asset"}, {"show", "3", "--force"}, {"check", "3"},
  };
  for (const auto& args : cases) {
    const LevelToolResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST_F(LevelTool, HelpIsThereForTheToolAndEachCommand) {
  LevelToolResult r = Run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, kLevelToolUsage);
  for (const char* command : {"show", "summary", "synth", "synth-all", "rebalance", "capture", "init", "next", "prev", "convert-dat", "render", "check"}) {
    r = Run({command, "--help"});
    EXPECT_EQ(r.exitCode, 0) << command;
    EXPECT_NE(r.output.find(std::string("shavings-levels [--assets DIR] [--asset FILE] [--levels DIR] [--seed N] ") + command), std::string::npos) << command;
  }
  r = Run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, std::string("shavings-levels ") + SHAVINGS_VERSION + "\n");
}

TEST_F(LevelTool, FailuresAreExitOneWithTheReason) {
  // The second column is shorter than the first, and a table needs columns of equal length.
  WriteText(levels / "Seviye_2.json", "[[0,1],[2]]");
  LevelToolResult r = Run({"show", "2"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.error.rfind((levels / "Seviye_2.json").string() + ": line 1, column ", 0), 0u) << r.error;
  r = RunLevelTool({"show", "2"}, {dir / "missing.json", levels, {}});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.error, (dir / "missing.json").string() + ": file not found");
  // This --levels names a folder that does not exist: the table can be synthesised in memory, but
  // saving it must fail with a message.
  r = Run({"--levels", (dir / "no-such-folder").string(), "synth", "3", "--save"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.error.find("cannot be written"), std::string::npos) << r.error;
}

}  // namespace
