/*
 * Exercises loading, saving and stepping through numbered level tables, then storing the whole
 * asset as JSON. A typical load test writes a Seviye_N.json into a scratch folder, sets
 * seviyeNumarasi, calls BloklariYukle and compares the table in BLOKLAR, the loadError text and
 * the captured log. Failures are therefore checked through state and log, while a bad asset file
 * is expected to throw. The authoring flag divides the cases: with it on, tables are written to
 * disk and a table without a chest is accepted; with it off, nothing is written and such a table
 * is refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "game/level/level_file.h"
#include "tests/game/level/level_test_support.h"

namespace {

using namespace level_test;

// GoogleTest builds a new fixture for each test, so files, table and log lines don't carry over
// from one test to the next. The declaration order matters: asset is initialised from dir.path(),
// so dir has to come first.
class LevelLoad : public ::testing::Test {
 protected:
  ScratchDir dir;
  // Level 1 with a 4 by 1 table of empty cells is the starting state. The 6.5 rows and the single
  // density of 1 for kind 0 shape the tables synthesised for missing files.
  LevelScriptable asset = TestAsset(dir.path(), 6.5f, {1});
  // A fixed seed keeps synthesised tables the same from run to run.
  eng::Random rng{7};
  // Captures from before the test body starts, so a test can also demand that nothing was logged.
  eng::LogCapture log;

  void WriteLevel(int n, const std::string& text) { WriteText(LevelFilePath(dir.path(), n), text); }
};

TEST_F(LevelLoad, ReadsTheFileIntoTheTableColumnByColumn) {
  // The outer array holds columns and the inner ones rows from the top index down, so the 6 at the
  // end of the second array is cell (1, 3).
  WriteLevel(3, "[[0,1,1,7],[0,0,2,6]]");
  asset.seviyeNumarasi = 3;
  asset.BloklariYukle(rng);
  EXPECT_EQ(Kinds(asset), (std::vector<std::vector<int>>{{0, 1, 1, 7}, {0, 0, 2, 6}}));
  EXPECT_EQ(asset.BLOKLAR->at(1, 3), "HediyeKutusu");
  EXPECT_TRUE(log.Lines().empty());
}

// The row curve's 6.5 gives 6 rows. Only kind 0 has a density above zero, so each column is five
// 0s closed by a 7, the chest.
TEST_F(LevelLoad, AMissingFileIsSynthesisedSavedAndReported) {
  asset.seviyeNumarasi = 4;
  asset.BloklariYukle(rng);
  EXPECT_EQ(log.Find(eng::LogLevel::Info), std::vector<std::string>{"Dosya bulunamadı: " + (dir / "Seviye_4.json").string() + " yeni oluşturuldu"});
  EXPECT_EQ(asset.loadError, "");
  ASSERT_TRUE(asset.BLOKLAR.has_value());
  EXPECT_EQ(asset.BLOKLAR->columns(), 4);
  EXPECT_EQ(asset.BLOKLAR->rows(), 6);
  // The synthesised table is also on disk, so a later load of level 4 would read this file instead
  // of making a new table.
  EXPECT_EQ(ReadText(dir / "Seviye_4.json"), "[[0,0,0,0,0,7],[0,0,0,0,0,7],[0,0,0,0,0,7],[0,0,0,0,0,7]]");
}

// With authoring off the message is logged just the same, but the table exists only in memory.
TEST_F(LevelLoad, InTheGameAMissingFileIsSynthesisedButNothingIsWritten) {
  asset.authoring = false;
  asset.seviyeNumarasi = 4;
  asset.BloklariYukle(rng);
  EXPECT_EQ(asset.BLOKLAR->rows(), 6);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Dosya bulunamadı: " + (dir / "Seviye_4.json").string() + " yeni oluşturuldu"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The text null is valid JSON, so it gets its own message rather than the parse error's, and the
// table in hand stays.
TEST_F(LevelLoad, NullLeavesTheTableUnchanged) {
  WriteLevel(1, "null");
  const auto before = asset.BLOKLAR;
  asset.BloklariYukle(rng);
  EXPECT_EQ(log.Find(eng::LogLevel::Error), std::vector<std::string>{"bloklarInt null veya geçersiz."});
  EXPECT_EQ(asset.loadError, (dir / "Seviye_1.json").string() + ": the table is null");
  EXPECT_EQ(asset.BLOKLAR, before);
}

// Unlike a parse failure, a bad index is met while the new table is being filled. The old 4 by 1
// table is already replaced by a 3 by 2 one, and the cells from the bad one onwards stay empty.
TEST_F(LevelLoad, ANumberOutsideTheTextureListLeavesTheCellsBeforeItFilled) {
  // The 12 starts at the 11th character, counted from 1, while its place in the table, column 1
  // and row 1, is counted from 0.
  WriteLevel(1, "[[0,1],[2,12],[3,4]]");
  asset.BloklariYukle(rng);
  EXPECT_EQ(log.Find(eng::LogLevel::Error),
            std::vector<std::string>{"JSON çözümlenirken hata: " + (dir / "Seviye_1.json").string() +
                                     ": line 1, column 11: texture index 12 is outside the texture list (10 textures)"});
  // loadError adds the table position, which the log line leaves out.
  EXPECT_EQ(asset.loadError, (dir / "Seviye_1.json").string() +
                                 ": line 1, column 11 (table column 1, row 1): texture index 12 is outside the texture list (10 textures)");
  ASSERT_EQ(asset.BLOKLAR->columns(), 3);
  EXPECT_EQ(asset.BLOKLAR->at(0, 1), "Tas");
  EXPECT_EQ(asset.BLOKLAR->at(1, 0), "Altin");
  EXPECT_EQ(asset.BLOKLAR->at(1, 1), "");
  EXPECT_EQ(asset.BLOKLAR->at(2, 0), "");
}

TEST_F(LevelLoad, TextThatDoesNotParseLeavesTheTableUnchanged) {
  const auto before = asset.BLOKLAR;
  // Columns of unequal length, text that isn't JSON, an object in place of an array, and an empty
  // file.
  for (const char* text : {"[[0,1],[2]]", "not json", "{\"BLOKLAR\":[]}", ""}) {
    log.Clear();
    WriteLevel(1, text);
    asset.BloklariYukle(rng);
    const auto errors = log.Find(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << text;
    // rfind with position 0 tests for a prefix, leaving the column number and reason free to
    // differ between the texts.
    EXPECT_EQ(errors[0].rfind("JSON çözümlenirken hata: " + (dir / "Seviye_1.json").string() + ": line 1, column ", 0), 0u) << errors[0];
    EXPECT_EQ(asset.loadError, errors[0].substr(std::string("JSON çözümlenirken hata: ").size()));
    EXPECT_EQ(asset.BLOKLAR, before) << text;
  }
}

TEST_F(LevelLoad, AFileThatCannotBeReadIsAFailedLoadNotAMissingLevel) {
  // A directory under the level's file name exists but can't be read as a file. Treating it as
  // missing would synthesise a table and hide the problem.
  std::filesystem::create_directory(dir / "Seviye_1.json");
  const auto before = asset.BLOKLAR;
  asset.BloklariYukle(rng);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "JSON çözümlenirken hata: "));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "not a regular file"));
  EXPECT_EQ(asset.loadError, (dir / "Seviye_1.json").string() + ": not a regular file");
  EXPECT_EQ(asset.BLOKLAR, before);
}

TEST_F(LevelLoad, SaveThenLoadRoundTrips) {
  asset.seviyeNumarasi = 9;
  asset.BLOKLAR = Table2D<Texture>(2, 3);
  const std::vector<std::vector<Texture>> cells = {{"Tahta", "Lav", "Sandik"}, {"Boss", "LineKiller", "Elmas"}};
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 3; ++r) asset.BLOKLAR->at(c, r) = cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
  const auto saved = asset.BLOKLAR;
  asset.BloklariKaydet();
  EXPECT_EQ(ReadText(dir / "Seviye_9.json"), "[[0,5,7],[8,9,3]]");
  // A table of another size goes in first, so only a real load can bring the saved one back.
  asset.BLOKLAR = Table2D<Texture>(1, 1);
  asset.BloklariYukle(rng);
  EXPECT_EQ(asset.BLOKLAR, saved);
  EXPECT_TRUE(log.Lines().empty());
}

// An empty cell matches no texture and is written as -1, an index the loader rejects. Saving thus
// succeeds, and the gap shows up only on the next load, with the cell before it already filled.
TEST_F(LevelLoad, AnEmptyCellIsSavedAsMinusOneAndComesBackAsALoadFailure) {
  asset.BLOKLAR = Table2D<Texture>(1, 3);
  asset.BLOKLAR->at(0, 0) = "Tahta";
  asset.BLOKLAR->at(0, 2) = "Sandik";
  asset.BloklariKaydet();
  EXPECT_EQ(ReadText(dir / "Seviye_1.json"), "[[0,-1,7]]");
  asset.BloklariYukle(rng);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, ": line 1, column 5: texture index -1 is outside the texture list"));
  EXPECT_EQ(asset.BLOKLAR->at(0, 0), "Tahta");
}

TEST_F(LevelLoad, KaydetButtonSavesAndTheGameWritesNothing) {
  asset.BLOKLAR = Table2D<Texture>(1, 2);
  asset.BLOKLAR->at(0, 0) = "Tahta";
  asset.BLOKLAR->at(0, 1) = "Sandik";
  asset.KaydetButton();
  EXPECT_TRUE(std::filesystem::exists(dir / "Seviye_1.json"));
  std::filesystem::remove(dir / "Seviye_1.json");
  asset.authoring = false;
  asset.BloklariKaydet();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  // With no table at all saving throws even with authoring off, so the missing table is not hidden
  // by the skipped write.
  asset.BLOKLAR.reset();
  EXPECT_THROW(asset.BloklariKaydet(), eng::DataError);
}

TEST_F(LevelLoad, LevelNumbersAboveTheUniqueLevelsPlayTheLastOne) {
  WriteLevel(50, "[[0,8,7]]");
  for (int n : {50, 51, 52, 73}) {
    asset.seviyeNumarasi = n;
    // The number itself is clamped to 50 before loading; the empty log shows that no file for 51,
    // 52 or 73 was looked for.
    asset.SeviyeNumarasiDegisti(rng);
    EXPECT_EQ(asset.seviyeNumarasi, 50);
    EXPECT_EQ(Kinds(asset), (std::vector<std::vector<int>>{{0, 8, 7}}));
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelLoad, SteppingStopsAtTheFirstAndLastLevelAndReloads) {
  WriteLevel(1, "[[0,7]]");
  WriteLevel(2, "[[0,1,7]]");
  WriteLevel(50, "[[0,8,7]]");
  asset.seviyeNumarasi = 1;
  asset.BLOKLAR = Table2D<Texture>(1, 1);
  asset.SeviyeAzalt(rng);
  EXPECT_EQ(asset.seviyeNumarasi, 1);
  EXPECT_EQ(Kinds(asset), (std::vector<std::vector<int>>{{0, 7}}));
  asset.SeviyeArttir(rng);
  EXPECT_EQ(asset.seviyeNumarasi, 2);
  EXPECT_EQ(Kinds(asset), (std::vector<std::vector<int>>{{0, 1, 7}}));
  asset.seviyeNumarasi = 50;
  asset.BLOKLAR = Table2D<Texture>(1, 1);
  asset.SeviyeArttir(rng);
  EXPECT_EQ(asset.seviyeNumarasi, 50);
  EXPECT_EQ(Kinds(asset), (std::vector<std::vector<int>>{{0, 8, 7}}));
  asset.seviyeNumarasi = 80;  // past the end: stepping down lands on the last unique level
  asset.SeviyeAzalt(rng);
  EXPECT_EQ(asset.seviyeNumarasi, 50);
  // The smallest int is spelled as a subtraction because 2147483648 doesn't fit an int literal.
  // Taking 1 from it would be signed overflow, so the range must be checked before stepping.
  asset.seviyeNumarasi = -2147483647 - 1;  // no underflow at the bottom either
  asset.SeviyeAzalt(rng);
  EXPECT_EQ(asset.seviyeNumarasi, 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelLoad, BloklariBaslatGivesAnEmptyFiveByFiveTableOnlyWhenThereIsNone) {
  // A table with columns but no rows, or rows but no columns, counts as none.
  for (auto table : {std::optional<Table2D<Texture>>{}, std::optional(Table2D<Texture>(4, 0)), std::optional(Table2D<Texture>(0, 3))}) {
    asset.BLOKLAR = table;
    asset.BloklariBaslat();
    EXPECT_EQ(asset.BLOKLAR, Table2D<Texture>(5, 5));
  }
  asset.BLOKLAR = Table2D<Texture>(3, 7, "Tas");
  asset.BloklariBaslat();
  EXPECT_EQ(asset.BLOKLAR, Table2D<Texture>(3, 7, "Tas"));
}

TEST_F(LevelLoad, TexturesAndNumbersConvertThroughTheCollection) {
  EXPECT_EQ(asset.TextureToInt("Altin"), 2);
  EXPECT_EQ(asset.TextureToInt(""), -1);
  EXPECT_EQ(asset.TextureToInt("Unknown"), -1);
  EXPECT_EQ(asset.EnumToTexture(BlockType::LineKiller), "LineKiller");
  // The collection has 10 textures, so 9 is the last valid index.
  EXPECT_THROW(asset.IntToTexture(10), eng::IndexError);
  EXPECT_THROW(asset.IndisToTexture(-1), eng::IndexError);
  asset.texturKoleksiyonu.textures.push_back("");  // an empty entry matches empty cells
  EXPECT_EQ(asset.TextureToInt(""), 10);
}

// --- The asset file ---

TEST(LevelAsset, SavesAndLoadsEveryField) {
  ScratchDir dir;
  LevelScriptable a = TestAsset(dir.path(), 7.5f, {1, 0.5f});
  a.BenzersizSeviyeSayisi = 30;
  a.BossLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {10, 20});
  a.HardLevels = InfList<int>(InfList<int>::Mode::OranaGore, {3, 6});
  a.seviyeNumarasi = 12;
  a.BLOKLAR = Table2D<Texture>(2, 2, "Tas");
  // An empty cell has to survive the asset file, unlike in a level table, where it becomes an
  // index that fails to load.
  a.BLOKLAR->at(1, 1) = "";
  a.sourceFolder = "old/tables";
  a.blockProps[1].rastgelelikKatsayisi = 0.25f;
  a.Save(dir / "LevelScriptable.json");

  const LevelScriptable b = LevelScriptable::Load(dir / "LevelScriptable.json");
  EXPECT_EQ(b.ToJson(), a.ToJson());
  // Fields are compared directly as well, since equal JSON alone wouldn't reveal something that
  // ToJson leaves out.
  EXPECT_EQ(b.BLOKLAR, a.BLOKLAR);
  EXPECT_EQ(b.blokYogunlukEgrileri, a.blokYogunlukEgrileri);
  EXPECT_EQ(b.HardLevels.additionMode, InfList<int>::Mode::OranaGore);
  EXPECT_EQ(b.assetFile, dir / "LevelScriptable.json");
  // TestAsset switched authoring on, yet the loaded asset has it off: the flag isn't carried by
  // the file.
  EXPECT_FALSE(b.authoring);
}

TEST(LevelAsset, ABadFieldIsAnErrorNamingTheFileAndTheField) {
  ScratchDir dir;
  // Going through text yields a plain nlohmann::json for the edits to work on.
  const nlohmann::json good = nlohmann::json::parse(TestAsset(dir.path(), 6, {1}).ToJson().dump());
  struct Case {
    std::function<void(nlohmann::json&)> edit;
    const char* message;
  };
  // Each edit breaks one thing in a fresh copy of the good asset. Setting the second curve's key
  // to Tahta, for example, repeats the kind of the first curve.
  const Case cases[] = {
      {[](auto& j) { j.erase("sourceFolder"); }, "f.json: field 'sourceFolder': missing"},
      {[](auto& j) { j["extra"] = 1; }, "f.json: field 'extra': unknown field"},
      {[](auto& j) { j["BenzersizSeviyeSayisi"] = 0; }, "f.json: field 'BenzersizSeviyeSayisi': expected 1 to 100000 unique levels"},
      {[](auto& j) { j.erase("satirSayisiEgrisi"); }, "f.json: field 'satirSayisiEgrisi': missing"},
      {[](auto& j) { j["satirSayisiEgrisi"] = "x"; }, "f.json: satirSayisiEgrisi: expected an object"},
      {[](auto& j) { j["BLOKLAR"] = {{"Tahta"}, {"Tahta", "Tas"}}; }, "f.json: field 'BLOKLAR[1]': has 2 rows where column 0 has 1"},
      {[](auto& j) { j["BLOKLAR"] = {{1}}; }, "f.json: field 'BLOKLAR[0][0]': expected a texture name or null"},
      {[](auto& j) { j["blockProps"][0].erase("konum"); }, "f.json: field 'blockProps[0].konum': missing"},
      {[](auto& j) { j["texturKoleksiyonu"]["textures"] = 3; }, "f.json: field 'texturKoleksiyonu.textures': expected an array"},
      {[](auto& j) { j["blokYogunlukEgrileri"][1]["key"] = "Wood"; }, "f.json: field 'blokYogunlukEgrileri[1].key': \"Wood\" is not a block kind"},
      {[](auto& j) { j["blokYogunlukEgrileri"][1]["key"] = "Tahta"; }, "f.json: field 'blokYogunlukEgrileri[1].key': Tahta has a curve already"},
      {[](auto& j) { j["blokYogunlukEgrileri"][2].erase("value"); }, "f.json: field 'blokYogunlukEgrileri[2].value': missing"},
      {[](auto& j) { j["BossLevels"]["additionMode"] = "Sometimes"; }, "f.json: field 'BossLevels.additionMode'"},
  };
  for (const Case& c : cases) {
    nlohmann::json j = good;
    c.edit(j);
    try {
      LevelScriptable::FromJson(j, "f.json");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const eng::DataError& e) {
      // Only the start of the message is compared, so details may follow the field name, as for
      // BossLevels.additionMode.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace

namespace {

using namespace level_test;

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The first three tables parse but hold no 7; the 6 in the third is HediyeKutusu, which doesn't
// count as a chest. The last two sit one past the limits: 64 repeats plus one make 65 columns, and
// 1000 zeros plus the 7 make 1001 rows.
TEST(LevelLoadLimits, ATableWithoutAChestOrBeyondTheBoundsIsAnErrorNamingTheLevel) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"[]", "Seviye_2.json) has no chest, so it could never be won"},
      {"[[]]", "Seviye_2.json) has no chest, so it could never be won"},
      {"[[0,1,2],[0,0,6]]", "Seviye_2.json) has no chest, so it could never be won"},
      {"[" + Repeat("[0,7],", 64) + "[0,7]]", "the table has more than 64 columns"},
      {"[[" + Repeat("0,", 1000) + "7]]", "column 0 has more than 1000 rows"},
  };
  for (const auto& c : cases) {
    // Cut to 40 characters because the longest text runs to about 2000.
    SCOPED_TRACE(c.text.substr(0, 40));
    ScratchDir dir;
    LevelScriptable asset = TestAsset(dir.path(), 6.5f, {1});
    eng::Random rng{7};
    eng::LogCapture log;
    WriteText(LevelFilePath(dir.path(), 2), c.text);
    asset.seviyeNumarasi = 2;
    asset.authoring = false;  // the game
    const auto before = asset.BLOKLAR;
    asset.BloklariYukle(rng);
    const auto errors = log.Find(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_NE(asset.loadError.find(c.error), std::string::npos) << asset.loadError;
    EXPECT_EQ(asset.BLOKLAR, before) << "the table in hand is kept";
  }
}

// TestAsset leaves authoring on, so the missing chest is only a warning: the table is taken and
// loadError stays empty.
TEST(LevelLoadLimits, TheToolsTakeATableWithoutAChestWithAWarning) {
  ScratchDir dir;
  LevelScriptable asset = TestAsset(dir.path(), 6.5f, {1});
  eng::Random rng{7};
  eng::LogCapture log;
  WriteText(LevelFilePath(dir.path(), 2), "[[0,1]]");
  asset.seviyeNumarasi = 2;
  asset.BloklariYukle(rng);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Level 2 (" + LevelFilePath(dir.path(), 2).string() + ") has no chest"));
  EXPECT_EQ(asset.loadError, "");
  EXPECT_EQ(Kinds(asset), (std::vector<std::vector<int>>{{0, 1}}));
}

}  // namespace
