/*
 * Loads the folder of tuning tables into a TuningSet and checks the authored values, the saved
 * form and the refusal of bad files. The authored folder is only read; tests that write do so in a
 * scratch folder, which they fill with saved tables or with a copy of the authored ones. The
 * refusal tests then spoil one thing in that copy and compare the error text, so the expected
 * message has to name the spoiled file and, where there is one, the field. Lists of type InfList
 * can be indexed past their stored entries, and several checks depend on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/errors.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_set.h"
#include "tests/game/tuning/tuning_test_dir.h"
#include "tests/support/data_file_test.h"

namespace {

using eng::testing::DataErrorOf;
using eng::testing::ReadBytes;
using eng::testing::WriteBytes;

// The board's row count for a level number, restated here to check the authored rows.
int RowsAdded(const DataOfGrids& grids, int levelNo) {
  // Counts the thresholds strictly below levelNo and stops at three. With thresholds 3, 7 and 12,
  // level 7 gives 1, because 7 < 7 fails, and level 8 gives 2. The index may pass the stored
  // entries, in which case the list's continuation supplies the threshold.
  int n = 0;
  while (n < 3 && grids.levelNosOfAddingRow[n] < levelNo) ++n;
  return n;
}

TEST(TuningAssets, EveryAuthoredAssetLoadsAndPassesItsChecks) {
  const TuningSet t = LoadTuning(AuthoredTuningDir());
  // Count() is the number of stored entries; it says nothing of how far the list can be indexed.
  EXPECT_EQ(t.dataOfScrapers.scraperHealts.Count(), 10);
  EXPECT_EQ(t.dataOfScrapers.scrapeSpeeds.Count(), 10);
  EXPECT_EQ(t.dataOfScrapers.damagesToBoss.Count(), 10);
  EXPECT_EQ(t.dataOfBuyButton.sprites.size(), 10u);
  EXPECT_EQ(t.dataOfGrids.trashOpenLevel, 10);
  EXPECT_FALSE(t.priceLists.empty());
  EXPECT_FALSE(t.dataOfBoss.BossHealts.empty());
}

TEST(TuningAssets, AuthoredValuesMakeAGame) {
  const TuningSet t = LoadTuning(AuthoredTuningDir());
  const auto& s = t.dataOfScrapers;
  // A merge of two scrapers is worth at least the two of them, at every level and past the tenth.
  for (int level = 1; level < 15; ++level) {
    // With ten stored entries, levels 10 to 14 read continued values, so the addition mode is
    // tested along with the authored numbers. If this failed, merging two scrapers would lose
    // health.
    EXPECT_GE(s.scraperHealts[level], 2 * s.scraperHealts[level - 1]) << level;
    EXPECT_GE(s.damagesToBoss[level], 2 * s.damagesToBoss[level - 1]) << level;
    // Speed has to rise but need not double, unlike health and damage.
    EXPECT_GT(s.scrapeSpeeds[level], s.scrapeSpeeds[level - 1]) << level;
  }

  // The first launch has 50 coins: they buy at least three scrapers (prices rise by buy level).
  const auto& b = t.dataOfBuyButton;
  // Plays out the first purchases: tier picks the price, and counter holds the buys made in that
  // tier. With prices 10 and 13 and a first buy count of 3, three buys leave 20 coins, a fourth at
  // 13 leaves 7, and the loop ends with bought at 4.
  int coins = 50, bought = 0, tier = 0, counter = 0;
  while (coins >= b.buttonPrices[tier]) {
    coins -= b.buttonPrices[tier];
    ++bought;
    // The counter is raised before it is compared, so a tier lasts exactly its buy count, and the
    // comma resets the counter in the same step that moves to the next tier. A count of 0 would
    // never match, and the price would stay at that tier.
    if (++counter == b.buyCounts[tier]) counter = 0, ++tier;
  }
  EXPECT_GE(bought, 3);
  // Not implied by the check above, nor enough for it: three buys at 20 would cost 60, more than
  // the 50 coins.
  EXPECT_LE(b.buttonPrices[0], 20);
  // Runs to index 39, well past the stored entries, so the continuation must not fall either.
  // Equal neighbours are allowed here, whereas the auto-merge prices below must strictly rise.
  for (int k = 1; k < 40; ++k) {
    EXPECT_GE(b.buttonPrices[k], b.buttonPrices[k - 1]) << k;
    EXPECT_GE(b.buyCounts[k], b.buyCounts[k - 1]) << k;
  }

  for (int k = 1; k < 40; ++k) EXPECT_GT(t.dataOfAutoMerge.prices[k], t.dataOfAutoMerge.prices[k - 1]) << k;
  // BossHealts has a size and is not continued, so its own length is the bound.
  for (std::size_t i = 1; i < t.dataOfBoss.BossHealts.size(); ++i)
    EXPECT_GT(t.dataOfBoss.BossHealts[i], t.dataOfBoss.BossHealts[i - 1]);

  // The board starts at one row and has all three extra rows within the first twenty levels.
  EXPECT_EQ(RowsAdded(t.dataOfGrids, 1), 0);
  // Three is reached only if the third threshold is below 20; a threshold of exactly 20 would give
  // two rows at this level.
  EXPECT_EQ(RowsAdded(t.dataOfGrids, 20), 3);
  EXPECT_EQ(RowsAdded(t.dataOfGrids, 1000), 3);

  for (const auto& ladder : t.priceLists) {
    // Adet is the ladder's intended length, so an authored ladder has to be filled up to it. The
    // assertion stops the test, because the price check means little on a ladder of the wrong
    // length.
    ASSERT_EQ(static_cast<int>(ladder.Values.size()), ladder.Adet);
    // The first pair compared is entries 1 and 2; the step from entry 0 to entry 1 is left
    // unchecked.
    for (std::size_t i = 2; i < ladder.Values.size(); ++i) EXPECT_GT(ladder.Values[i], ladder.Values[i - 1]);
  }
}

TEST(TuningAssets, EveryTableSurvivesASaveAndALoad) {
  const TuningSet t = LoadTuning(AuthoredTuningDir());
  ScratchDir dir;
  // The scratch folder starts empty, so the load below depends on these saves alone, and each name
  // must be the one LoadTuning looks for.
  t.dataOfScrapers.Save(dir / "DataOfScrapers.json");
  t.dataOfBuyButton.Save(dir / "DataOfBuyButton.json");
  t.dataOfAutoMerge.Save(dir / "DataOfAutoMerge.json");
  t.dataOfBoss.Save(dir / "DataOfBoss.json");
  t.dataOfGrids.Save(dir / "DataOfGrids.json");
  t.levelIncomeOBJ.Save(dir / "LevelIncome.json");
  // Numbered from 0 without a gap, because the loader reports a gap as a missing file.
  for (std::size_t i = 0; i < t.priceLists.size(); ++i) t.priceLists[i].Save(dir / ("PriceList" + std::to_string(i) + ".json"));

  const TuningSet back = LoadTuning(dir.path());
  EXPECT_EQ(back.dataOfScrapers.ToJson(), t.dataOfScrapers.ToJson());
  // Compares the floats themselves, exactly. Equal JSON alone would not show whether the text form
  // had rounded a value.
  EXPECT_EQ(back.dataOfScrapers.scrapeSpeeds.Entries(), t.dataOfScrapers.scrapeSpeeds.Entries());
  EXPECT_EQ(back.dataOfBuyButton.ToJson(), t.dataOfBuyButton.ToJson());
  EXPECT_EQ(back.dataOfAutoMerge.ToJson(), t.dataOfAutoMerge.ToJson());
  EXPECT_EQ(back.dataOfBoss.ToJson(), t.dataOfBoss.ToJson());
  EXPECT_EQ(back.dataOfGrids.ToJson(), t.dataOfGrids.ToJson());
  EXPECT_EQ(back.levelIncomeOBJ.ToJson(), t.levelIncomeOBJ.ToJson());
  // Has to hold before the loop, which indexes both vectors by the size of the first.
  ASSERT_EQ(back.priceLists.size(), t.priceLists.size());
  for (std::size_t i = 0; i < t.priceLists.size(); ++i) EXPECT_EQ(back.priceLists[i].ToJson(), t.priceLists[i].ToJson());
  // Saving again gives the same bytes: the text form is stable.
  t.dataOfScrapers.Save(dir / "again.json");
  EXPECT_EQ(ReadBytes(dir / "again.json"), ReadBytes(dir / "DataOfScrapers.json"));
}

TEST(TuningAssets, FloatsAreWrittenInTheirShortestSinglePrecisionForm) {
  DataOfScrapers d;
  d.GeneralScrapeSpeed = 0.1f;
  // 1.15 has no exact binary form, so widening it to double and printing that would give a long
  // tail of digits. 3e38 is close to the top of the float range, about 3.4e38, and shows the
  // exponent form.
  d.scrapeSpeeds = InfList<float>(InfList<float>::Mode::OranaGore, {1.0f, 1.15f, 3e38f});
  const std::string text = FormatTuningJson(d.ToJson());
  // The comma in the searched text matters: without it, 0.10000000149 would match as well.
  EXPECT_NE(text.find("\"GeneralScrapeSpeed\": 0.1,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"list\": [1.0, 1.15, 3e+38]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"additionMode\": \"OranaGore\""), std::string::npos) << text;

  ScratchDir dir;
  // A marker that is not even JSON, so that a file replaced or emptied by the failed save would be
  // noticed.
  WriteBytes(dir / "DataOfScrapers.json", "kept");
  // JSON has no way to write a NaN, so the save has to fail instead of storing something that
  // could not be loaded back.
  d.GeneralScrapeSpeed = std::nanf("");
  EXPECT_THROW(d.Save(dir / "DataOfScrapers.json"), eng::DataError);
  EXPECT_EQ(ReadBytes(dir / "DataOfScrapers.json"), "kept");
  // One entry in the folder means that the failed save left no temporary file beside the kept one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// One case: the authored folder with this file's content replaced by text, and the start of the
// error that loading must then give. In LoadingChecksWhatPlayReliesOn an empty message means that
// the load must succeed.
struct Malformed {
  const char* file;
  std::string text;
  std::string message;  // after "<dir>/<file>: "
};

TEST(TuningAssets, AMalformedAssetNamesTheFileAndTheField) {
  // The scraper table without its outer braces and without scraperHealts, so a case can add its
  // own version of that field. It gives one mode as a number and one by name, as both spellings
  // are accepted.
  const std::string goodScrapers = R"("GeneralScrapeSpeed": 1, "scrapeSpeeds": {"additionMode": 0, "list": [1]},
                                       "damagesToBoss": {"additionMode": "FarkaGore", "list": [1.5]})";
  // Several cases pin the order of the checks as well as the wording. With scraperHealths in place
  // of scraperHealts, the missing field is reported before the unknown one. A file holding only
  // GeneralScrapeSpeed with 1e39, beyond the float range, fails on that value and not on the
  // absent fields. 3000000000 is a whole number but exceeds 2147483647, so it gets the range
  // message.
  const Malformed cases[] = {
      {"DataOfScrapers.json", "{" + goodScrapers + R"(, "scraperHealts": {"additionMode": "FarkaGore", "list": [1, 2, 3, "x"]}})",
       "field 'scraperHealts.list[3]': expected an integer, found a string"},
      {"DataOfScrapers.json", "{" + goodScrapers + R"(, "scraperHealts": {"additionMode": "FarkaGore", "list": [1.5]}})",
       "field 'scraperHealts.list[0]': expected an integer, found a fractional number"},
      {"DataOfScrapers.json", "{" + goodScrapers + R"(, "scraperHealts": {"additionMode": "FarkaGore", "list": [3000000000]}})",
       "field 'scraperHealts.list[0]': expected an integer between -2147483648 and 2147483647"},
      {"DataOfScrapers.json", "{" + goodScrapers + R"(, "scraperHealts": {"additionMode": "Ratio", "list": [1]}})",
       "field 'scraperHealts.additionMode': expected \"FarkaGore\", \"OranaGore\", 0 or 1"},
      {"DataOfScrapers.json", "{" + goodScrapers + R"(, "scraperHealts": {"additionMode": 2, "list": [1]}})",
       "field 'scraperHealts.additionMode': expected \"FarkaGore\", \"OranaGore\", 0 or 1"},
      {"DataOfScrapers.json", "{" + goodScrapers + R"(, "scraperHealts": {"list": [1]}})", "field 'scraperHealts.additionMode': missing"},
      {"DataOfScrapers.json", "{" + goodScrapers + R"(, "scraperHealts": {"additionMode": 0, "list": [1], "extra": 1}})",
       "field 'scraperHealts.extra': unknown field (expected additionMode, list)"},
      {"DataOfScrapers.json", "{" + goodScrapers + R"(, "scraperHealths": {"additionMode": 0, "list": [1]}})", "field 'scraperHealts': missing"},
      {"DataOfScrapers.json",
       "{" + goodScrapers + R"(, "scraperHealts": {"additionMode": 0, "list": [1]}, "scraperHealths": 1})",
       "field 'scraperHealths': unknown field (expected GeneralScrapeSpeed, scraperHealts, scrapeSpeeds, damagesToBoss)"},
      {"DataOfScrapers.json", R"({"GeneralScrapeSpeed": 1e39})", "field 'GeneralScrapeSpeed': expected a number within the float range"},
      {"DataOfScrapers.json", R"({"GeneralScrapeSpeed": "fast"})", "field 'GeneralScrapeSpeed': expected a number, found a string"},
      {"DataOfAutoMerge.json", R"({"mergeCount": 5, "prices": [1, 2]})", "field 'prices': expected an object, found an array"},
      {"DataOfAutoMerge.json", R"({"mergeCount": 5, "prices": {"additionMode": 0, "list": 5}})", "field 'prices.list': expected an array, found a number"},
      {"DataOfAutoMerge.json", R"({"mergeCount": true, "prices": {"additionMode": 0, "list": []}})", "field 'mergeCount': expected an integer, found a boolean"},
      {"DataOfBuyButton.json", R"({"sprites": [1]})", "field 'sprites[0]': expected a string, found a number"},
      {"DataOfBoss.json", R"({"BossHealts": [100, null]})", "field 'BossHealts[1]': expected an integer, found null"},
      {"DataOfGrids.json", R"({"levelNosOfAddingRow": {"additionMode": 0, "list": [3]}})", "field 'trashOpenLevel': missing"},
      {"LevelIncome.json", R"({"LevelPrefabs": "Level1", "IncomeList": []})", "field 'LevelPrefabs': expected an array, found a string"},
      {"PriceList0.json", R"({"Values": [0, 1], "TumListeyiCarp": 1, "Adet": 1.5})", "field 'Adet': expected an integer, found a fractional number"},
      {"DataOfBoss.json", "[100, 200]", "expected a JSON object at the top level"},
      {"DataOfBoss.json", "{\"BossHealts\": [1, 2", "not valid JSON: "},
      {"DataOfBoss.json", "", "not valid JSON: "},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    // The rest of the set stays valid, so an error can only come from the file overwritten next.
    dir.CopyAuthored();
    const auto file = dir / c.file;
    WriteBytes(file, c.text);
    const std::string message = DataErrorOf([&] { LoadTuning(dir.path()); });
    // Only the start is compared, which leaves the parser's own words after "not valid JSON: "
    // open.
    EXPECT_TRUE(message.starts_with(file.string() + ": " + c.message)) << "got: " << message << "\nwanted: " << c.message;
  }
}

TEST(TuningAssets, LoadingChecksWhatPlayReliesOn) {
  // These files have the right shape but values that play could not use. A buy count of 0, for
  // example, is never matched by a counter raised before the comparison. The row thresholds must
  // go on rising because three of them are read even if fewer are stored: a lone 5 in mode 1 is
  // refused, while 10, 11 in the same mode is accepted.
  const Malformed cases[] = {
      {"DataOfBoss.json", "{\"BossHealts\": []}", "field 'BossHealts': must hold at least one entry"},
      {"DataOfBoss.json", "{\"BossHealts\": [100, 0]}", "field 'BossHealts[1]': must be greater than 0"},
      {"DataOfBuyButton.json",
       R"({"sprites": ["a"], "buttonPrices": {"additionMode": 0, "list": [10]}, "buyCounts": {"additionMode": 0, "list": [3, 0]}})",
       "field 'buyCounts.list[1]': must be at least 1"},
      {"DataOfBuyButton.json",
       R"({"sprites": [], "buttonPrices": {"additionMode": 0, "list": [10]}, "buyCounts": {"additionMode": 0, "list": [3]}})",
       "field 'sprites': must hold at least one entry"},
      {"DataOfAutoMerge.json", R"({"mergeCount": 0, "prices": {"additionMode": 0, "list": [1]}})", "field 'mergeCount': must be at least 1"},
      {"DataOfAutoMerge.json", R"({"mergeCount": 5, "prices": {"additionMode": 0, "list": []}})", "field 'prices.list': must hold at least one entry"},
      {"DataOfGrids.json", R"({"levelNosOfAddingRow": {"additionMode": 0, "list": [5, 3]}, "trashOpenLevel": 10})",
       "field 'levelNosOfAddingRow.list[1]': must be greater than the entry before it"},
      {"DataOfGrids.json", R"({"levelNosOfAddingRow": {"additionMode": 1, "list": [5]}, "trashOpenLevel": 10})",
       "field 'levelNosOfAddingRow': must keep rising past its last entry"},
      {"DataOfGrids.json", R"({"levelNosOfAddingRow": {"additionMode": 1, "list": [10, 11]}, "trashOpenLevel": 10})", ""},
      {"DataOfScrapers.json",
       R"({"GeneralScrapeSpeed": 0, "scraperHealts": {"additionMode": 0, "list": [1]}, "scrapeSpeeds": {"additionMode": 0, "list": [1]}, "damagesToBoss": {"additionMode": 0, "list": [1]}})",
       "field 'GeneralScrapeSpeed': must be greater than 0"},
      {"DataOfScrapers.json",
       R"({"GeneralScrapeSpeed": 1, "scraperHealts": {"additionMode": 0, "list": [1]}, "scrapeSpeeds": {"additionMode": 0, "list": [1, -1]}, "damagesToBoss": {"additionMode": 0, "list": [1]}})",
       "field 'scrapeSpeeds.list[1]': must be greater than 0"},
      {"PriceList1.json", R"({"Values": [0], "TumListeyiCarp": 1, "Adet": 100})", "field 'Values': must hold at least two entries"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    dir.CopyAuthored();
    const auto file = dir / c.file;
    WriteBytes(file, c.text);
    const std::string message = DataErrorOf([&] { LoadTuning(dir.path()); });
    if (c.message.empty()) {
      // DataErrorOf gives this text when nothing was thrown, so it stands for a successful load.
      EXPECT_EQ(message, "(no DataError)");
    } else {
      EXPECT_TRUE(message.starts_with(file.string() + ": " + c.message)) << "got: " << message << "\nwanted: " << c.message;
    }
  }
}

TEST(TuningAssets, AMissingAssetOrAGapInTheLaddersIsNamed) {
  {
    ScratchDir dir;
    dir.CopyAuthored();
    std::filesystem::remove(dir / "DataOfBoss.json");
    // Compared in full, as no parser text follows this message.
    EXPECT_EQ(DataErrorOf([&] { LoadTuning(dir.path()); }), (dir / "DataOfBoss.json").string() + ": file not found");
  }
  {
    ScratchDir dir;
    dir.CopyAuthored();
    // Adds a ladder far beyond the authored ones. The error has to name PriceList3.json, the first
    // number absent from the run, not the file that was added.
    std::filesystem::copy_file(dir / "PriceList0.json", dir / "PriceList7.json");
    const std::string message = DataErrorOf([&] { LoadTuning(dir.path()); });
    EXPECT_TRUE(message.starts_with((dir / "PriceList3.json").string() + ": file not found")) << message;
  }
  {
    ScratchDir dir;
    dir.CopyAuthored();
    // Read as a number, 01 would be 1, which PriceList1.json already holds, so a leading zero is
    // refused under the file's own name.
    std::filesystem::copy_file(dir / "PriceList0.json", dir / "PriceList01.json");
    const std::string message = DataErrorOf([&] { LoadTuning(dir.path()); });
    EXPECT_TRUE(message.starts_with((dir / "PriceList01.json").string() + ": ")) << message;
  }
  {
    ScratchDir dir;
    // With no folder at all, the message starts with the folder's path and not with that of a
    // table inside it.
    EXPECT_TRUE(DataErrorOf([&] { LoadTuning(dir / "absent"); }).starts_with((dir / "absent").string())) << "a missing folder";
  }
}

}  // namespace

