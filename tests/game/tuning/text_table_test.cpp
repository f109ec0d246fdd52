/*
 * Loads text tables by language code and checks what the lookups return and which error a faulty
 * table gives. One test reads the shipped folder directly. The others fill a scratch folder,
 * mostly with a dump of the shipped English or an altered copy of it, and load from there. English
 * must be present even when another language is asked for, because it supplies the texts that
 * language leaves out.
 */
#include "game/tuning/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/game/tuning/tuning_test_dir.h"
#include "tests/support/data_file_test.h"

namespace {

using eng::testing::DataErrorOf;
using eng::testing::ReadBytes;
using eng::testing::WriteBytes;
using nlohmann::json;

// The parent of data/tuning is data, so this gives data/texts beside it.
std::filesystem::path ShippedTextsDir() { return AuthoredTuningDir().parent_path() / "texts"; }

// Parsed afresh on each call, so a test may alter the result without touching the file or another
// test's copy.
json ShippedEnglish() { return json::parse(ReadBytes(ShippedTextsDir() / "en.json")); }

// The shipped ids that are not the code's: the ones the authored data names.
std::vector<DataText> ShippedDataTexts() {
  // Key and origin go in as a pair; the origin text is what a load can quote when the key is
  // missing.
  std::vector<DataText> out;
  // Held in a named object because the iterators below point into it. Being const, its operator[]
  // cannot add a missing "texts", so that key has to exist.
  const json shipped = ShippedEnglish();
  for (auto entry = shipped["texts"].begin(); entry != shipped["texts"].end(); ++entry) {
    const std::string& key = entry.key();
    if (std::none_of(TextRules().begin(), TextRules().end(), [&](const TextRule& s) { return key == s.key; }))
      out.push_back({key, "the data"});
  }
  return out;
}

TEST(TextTable, TheShippedEnglishHoldsEveryTextWithItsValuesFilledIn) {
  const TextTable t = TextTable::Load(ShippedTextsDir());
  for (const TextRule& rule : TextRules()) EXPECT_FALSE(t.Get(rule.id).empty()) << rule.key;
  EXPECT_EQ(t.Format(TextId::LevelCompleted, {{"level", "12"}}), "LEVEL 12\nCOMPLETED!");
  // The percent signs belong to the text; the values bring only the digits.
  EXPECT_EQ(t.Format(TextId::BossHit, {{"hit", "44"}, {"left", "56"}}), "BOSS HIT FOR 44%, 56% LEFT");
  // A value not given leaves its placeholder in sight rather than dropping words.
  EXPECT_EQ(t.Format(TextId::Peeled, {{"peeled", "3"}}), "PEELED 3 OF {blocks} BLOCKS");
  // A value holding braces is shown as it is, never read as a placeholder.
  EXPECT_EQ(t.Format(TextId::LevelNumber, {{"level", "{level}"}}), "LEVEL {level}");
}

TEST(TextTable, ASecondLanguageShowsItsTextsAndEnglishForTheOnesItLeavesOut) {
  ScratchDir dir;
  // The full English is written too, since tr.json holds two texts and board.drop has to come from
  // somewhere.
  WriteBytes(dir / "en.json", ShippedEnglish().dump());
  WriteBytes(dir / "tr.json", R"({"texts": {"hud.level": "SEVİYE {level}", "win.title": "TEBRİKLER"}})");
  const TextTable t = TextTable::Load(dir.path(), "tr");
  EXPECT_EQ(t.language(), "tr");
  EXPECT_EQ(t.Format(TextId::LevelNumber, {{"level", "4"}}), "SEVİYE 4");
  EXPECT_EQ(t.Format(TextId::LevelCompleted, {{"level", "4"}}), "TEBRİKLER");  // a translation may drop a value
  EXPECT_EQ(t.Get(TextId::Drop), "DROP");
  // The source is tracked for each text, not for the table: two texts of one table name different
  // files.
  EXPECT_EQ(t.SourceOf(TextId::LevelNumber), dir / "tr.json");
  EXPECT_EQ(t.SourceOf(TextId::Drop), dir / "en.json");
}

TEST(TextTable, ABrokenTableIsAnErrorNamingTheFileAndTheText) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;  // of the shipped English
    const char* message;
  };
  const Case cases[] = {
      {"a text left out", [](json& j) { j["texts"].erase("board.drop"); }, "field 'texts.board.drop': missing"},
      {"an unknown id", [](json& j) { j["texts"]["board.dorp"] = "DROP"; }, "'texts.board.dorp': no text of the game"},
      {"an unknown placeholder", [](json& j) { j["texts"]["hud.level"] = "LEVEL {levle}"; },
       "unknown placeholder {levle} (this text may use {level})"},
      {"a placeholder in a text that takes none", [](json& j) { j["texts"]["board.buy"] = "BUY {n}"; }, "may use none"},
      {"an unclosed brace", [](json& j) { j["texts"]["win.total"] = "TOTAL +{coins"; }, "never closed"},
      {"an empty text", [](json& j) { j["texts"]["fail.title"] = ""; }, "'texts.fail.title': is empty"},
      {"a number for a text", [](json& j) { j["texts"]["fail.title"] = 3; }, "expected a string"},
      {"no table", [](json& j) { j.erase("texts"); }, "field 'texts': missing"},
      {"a stray field", [](json& j) { j["txets"] = json::object(); }, "unknown field 'txets'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    json j = ShippedEnglish();
    c.change(j);
    WriteBytes(dir / "en.json", j.dump(2));
    // Taken from the untouched English rather than from j, so an id added by a case, such as
    // board.dorp, is not excused as one the data names.
    const std::vector<DataText> named = ShippedDataTexts();
    const std::string error = DataErrorOf([&] { TextTable::Load(dir.path(), "en", &named); });
    // rfind with position 0 can match only at the start, so 0 means that the message begins with
    // the file's path.
    EXPECT_EQ(error.rfind((dir / "en.json").string() + ": ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(TextTable, EveryTextTheDataNamesMustBeThere) {
  ScratchDir dir;
  WriteBytes(dir / "en.json", ShippedEnglish().dump());
  std::vector<DataText> named = ShippedDataTexts();
  const TextTable t = TextTable::Load(dir.path(), "en", &named);
  // The "?" fallback would show here if the key were absent, so this proves a real lookup; the
  // next line proves the fallback.
  EXPECT_EQ(t.Named(MarketItemTextKey("Gold Saw"), "?"), "Gold Saw");
  EXPECT_EQ(t.Named(MarketItemTextKey("Fire Saw"), "Fire Saw"), "Fire Saw");  // data built by hand
  // Now the list asks for a key that the file lacks, so the same folder that loaded above must be
  // refused, quoting this origin.
  named.push_back({MarketItemTextKey("Fire Saw"), "MarketManager.json: marketItems[3].name"});
  EXPECT_NE(
      DataErrorOf([&] {
        TextTable::Load(dir.path(), "en", &named);
      }).find("en.json: field 'texts.market.item.Fire Saw': missing (MarketManager.json: marketItems[3].name names"),
      std::string::npos);
}

TEST(TextTable, MissingFilesBadJsonAndBadLanguageCodesAreRefused) {
  ScratchDir dir;
  EXPECT_NE(DataErrorOf([&] { TextTable::Load(dir.path()); }).find("en.json"), std::string::npos);
  // Cut off in mid-object, so the file exists but does not parse.
  WriteBytes(dir / "en.json", R"({"texts": {"hud.level": )");
  EXPECT_NE(DataErrorOf([&] { TextTable::Load(dir.path()); }).find("en.json"), std::string::npos);
  // English is whole from here on, so the failures below come from the second language or its
  // code.
  WriteBytes(dir / "en.json", ShippedEnglish().dump());
  EXPECT_NE(DataErrorOf([&] { TextTable::Load(dir.path(), "tr"); }).find("no texts for the language \"tr\""),
            std::string::npos);
  // A translation is checked as English is: a typo in its ids would otherwise show English unnoticed.
  WriteBytes(dir / "tr.json", R"({"texts": {"hud.levle": "SEVİYE"}})");
  EXPECT_NE(DataErrorOf([&] { TextTable::Load(dir.path(), "tr"); }).find("tr.json: field 'texts.hud.levle'"),
            std::string::npos);
  for (const char* code : {"", "../en", "en/x", "-en", "en--x", "e n"})
    EXPECT_NE(DataErrorOf([&] { TextTable::Load(dir.path(), code); }).find("is not a language code"), std::string::npos)
        << code;
  // The faulty tr.json is still in the folder, so this also shows that loading English does not
  // look at it.
  EXPECT_EQ(TextTable::Load(dir.path(), "en").language(), "en");
}

}  // namespace
