/*
 * Checks the shipped data itself: the block kind table, then the level files as the game loads
 * them. The DataOfBlocks tests load the authored table, save it again and break a copy one field
 * at a time to pin the error messages. The ShippedLevels fixture loads the asset and the block
 * table and points the asset at the shipped levels; its tests switch from level to level with
 * LoadLevel and read the cells through Kinds. A tuning change that breaks the intended progression
 * fails here, even when each file is well formed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "game/scrape/data_of_blocks.h"
#include "game/tuning/data_of_scrapers.h"
#include "tests/game/level/level_test_support.h"

namespace {

using namespace level_test;

// --- The block kind table ---

TEST(DataOfBlocks, TheAuthoredTableHoldsOneRecordPerKindInOrder) {
  const DataOfBlocks d = DataOfBlocks::Load(RepoDataDir() / "tuning" / "DataOfBlocks.json");
  ASSERT_EQ(d.list.size(), 10u);
  for (int k = 0; k < kBlockTypeCount; ++k) EXPECT_EQ(d.list[static_cast<std::size_t>(k)].NAME, BlockTypeName(k));
  // The materials get harder and richer from wood to lava; the special kinds are only reached.
  for (int k = 1; k <= static_cast<int>(BlockType::Lav); ++k) {
    // The comparison is strict and runs over neighbouring records, so two materials with equal
    // damage or coins already fail.
    EXPECT_GT(d.list[static_cast<std::size_t>(k)].HASAR, d.list[static_cast<std::size_t>(k - 1)].HASAR);
    EXPECT_GT(d.list[static_cast<std::size_t>(k)].PARA, d.list[static_cast<std::size_t>(k - 1)].PARA);
    EXPECT_TRUE(d.list[static_cast<std::size_t>(k)].KAZILABILIR_MI);
  }
  for (BlockType special : {BlockType::HediyeKutusu, BlockType::Sandik, BlockType::Boss, BlockType::LineKiller}) {
    EXPECT_FALSE(d.Of(special).KAZILABILIR_MI);
    EXPECT_EQ(d.Of(special).HASAR, 0) << BlockTypeName(special);  // a scraper reaching its chest is never lost there
  }
  EXPECT_EQ(d.Of(BlockType::Tahta).HASAR, 1);
  // A default table has two records, so Tas at index 1 is found while Elmas lies past the end and
  // must throw instead of reading outside the list.
  EXPECT_NO_THROW(DataOfBlocks{}.Of(BlockType::Tas));
  EXPECT_THROW(DataOfBlocks{}.Of(BlockType::Elmas), eng::IndexError);
}

TEST(DataOfBlocks, ANewTableHoldsTwoEmptyRecords) {
  const DataOfBlocks d;
  ASSERT_EQ(d.list.size(), 2u);
  EXPECT_EQ(d.list[1].NAME, "");
  EXPECT_EQ(d.list[1].HASAR, 0);
  EXPECT_FALSE(d.list[1].KAZILABILIR_MI);
}

TEST(DataOfBlocks, SavesAndLoadsAsWritten) {
  ScratchDir dir;
  const fs::path authored = RepoDataDir() / "tuning" / "DataOfBlocks.json";
  DataOfBlocks::Load(authored).Save(dir / "DataOfBlocks.json");
  // The texts are compared, not the parsed values, so key order, indentation and number formatting
  // have to survive a load and save too.
  EXPECT_EQ(ReadText(dir / "DataOfBlocks.json"), ReadText(authored));
}

TEST(DataOfBlocks, ABadRecordIsAnErrorNamingTheField) {
  const nlohmann::json good = nlohmann::json::parse(ReadText(RepoDataDir() / "tuning" / "DataOfBlocks.json"));
  struct Case {
    std::function<void(nlohmann::json&)> edit;
    const char* message;
  };
  // Each edit makes one mistake in an otherwise valid table. The coin limit of 1000000 leaves room
  // for sums: two thousand such blocks make 2000000000, which still fits a 32-bit integer.
  const Case cases[] = {
      {[](auto& j) { j["list"][3].erase("KAZILABILIR_MI"); }, "b.json: field 'list[3].KAZILABILIR_MI': missing"},
      {[](auto& j) { j["list"][3]["KAZILABILIR_MI"] = 1; }, "b.json: field 'list[3].KAZILABILIR_MI': expected true or false"},
      {[](auto& j) { j["list"][2]["HASAR"] = 1.5; }, "b.json: field 'list[2].HASAR': expected an integer"},
      {[](auto& j) { j["list"][2]["COLOUR"] = "red"; }, "b.json: field 'list[2].COLOUR': unknown field"},
      {[](auto& j) { j["list"][2] = 4; }, "b.json: field 'list[2]': expected an object"},
      {[](auto& j) { j.erase("list"); }, "b.json: field 'list': missing"},
      {[](auto& j) { j["lists"] = j["list"]; }, "b.json: field 'lists': unknown field"},
      {[](auto& j) { j["list"].erase(9); }, "b.json: field 'list': expected one record per block kind (10), found 9"},
      {[](auto& j) { j["list"][1]["NAME"] = "Stone"; }, "b.json: field 'list[1].NAME': record 1 is the kind Tas"},
      {[](auto& j) { j["list"][0]["KAZIMA_HIZI"] = 0; }, "b.json: field 'list[0].KAZIMA_HIZI': a scrapable kind needs a speed above 0"},
      {[](auto& j) { j["list"][5]["UZUNLUGU_KAC_BLOK"] = 0; }, "b.json: field 'list[5].UZUNLUGU_KAC_BLOK': expected a length from 1 to 100"},
      {[](auto& j) { j["list"][5]["PARA"] = -1; }, "b.json: field 'list[5].PARA': expected coins from 0 to 1000000"},
      // A sum of these over a column would wrap.
      {[](auto& j) { j["list"][0]["PARA"] = 2147483647; }, "b.json: field 'list[0].PARA': expected coins from 0 to 1000000"},
  };
  for (const Case& c : cases) {
    // A new copy per case keeps one edit from showing up in the next.
    nlohmann::json j = good;
    c.edit(j);
    try {
      // Parsing and validation are run together, since either may be the one to reject the record.
      DataOfBlocks::FromJson(j, "b.json").Validate("b.json");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const eng::DataError& e) {
      // Only the start of the message is compared, so the tool may add detail after it.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

// --- The shipped level files ---

class ShippedLevels : public ::testing::Test {
 protected:
  LevelScriptable asset = LevelScriptable::Load(RepoDataDir() / "tuning" / "LevelScriptable.json");
  DataOfBlocks blocks = DataOfBlocks::Load(RepoDataDir() / "tuning" / "DataOfBlocks.json");
  // Loading a level takes a random source; the fixed seed keeps runs repeatable.
  eng::Random rng{1};
  eng::LogCapture log;

  void SetUp() override { asset.levelsDir = RepoDataDir() / "levels"; }  // the game's view: nothing is written

  // The number has to be set first, because the change handler receives only the random source and
  // takes the level from the asset.
  void LoadLevel(int n) {
    asset.seviyeNumarasi = n;
    asset.SeviyeNumarasiDegisti(rng);
  }
};

TEST_F(ShippedLevels, EveryUniqueLevelHasAFileThatLoadsCleanly) {
  ASSERT_EQ(asset.BenzersizSeviyeSayisi, 50);
  int previousRows = 0;
  for (int n = 1; n <= asset.BenzersizSeviyeSayisi; ++n) {
    ASSERT_TRUE(fs::exists(asset.LevelFile(n))) << n;
    LoadLevel(n);
    // A file that loads with a complaint leaves a line in the log, so the log has to stay empty.
    // The message calls front() on the lines, which GoogleTest evaluates only when the assertion
    // fails and a line therefore exists.
    ASSERT_TRUE(log.Lines().empty()) << "level " << n << ": " << log.Lines().front().text;
    const auto kinds = Kinds(asset);
    ASSERT_EQ(kinds.size(), 5u) << n;  // one scrape column under each board column
    for (const auto& column : kinds) {
      EXPECT_EQ(column.front(), 0) << "level " << n;
      EXPECT_EQ(column.back(), 7) << "level " << n;
      if (asset.IsBossLevel(n)) {
        // On a boss level the boss stands directly above the chest.
        EXPECT_EQ(column[column.size() - 2], 8) << "level " << n;
      }
      // Covers the cells between the top wood and the chest. Writing r + 1 < size avoids
      // subtracting from an unsigned size.
      for (std::size_t r = 1; r + 1 < column.size(); ++r) {
        EXPECT_NE(column[r], 7) << "level " << n;
        if (!asset.IsBossLevel(n)) {
          EXPECT_NE(column[r], 8) << "level " << n;
        }
      }
    }
    if (!asset.IsHardLevel(n) && !asset.IsBossLevel(n)) {
      // Hard and boss levels are left out and do not update previousRows, so a normal level is
      // compared with the last normal one. Equal depth is allowed.
      EXPECT_GE(static_cast<int>(kinds[0].size()), previousRows) << "level " << n;  // columns deepen with the level
      previousRows = static_cast<int>(kinds[0].size());
    }
  }
  EXPECT_FALSE(fs::exists(asset.LevelFile(51)));
}

TEST_F(ShippedLevels, TheFirstLevelIsWonByOneFirstLevelScraper) {
  const DataOfScrapers scrapers = DataOfScrapers::Load(RepoDataDir() / "tuning" / "DataOfScrapers.json");
  LoadLevel(1);
  EXPECT_FALSE(asset.IsBossLevel(1));
  EXPECT_FALSE(asset.IsHardLevel(1));
  for (const auto& column : Kinds(asset)) {
    // The scraper takes every block's damage before the chest and must stay above 0.
    int health = scrapers.scraperHealts[0];
    int coins = 0;
    for (int kind : column) {
      // Each column starts with full health. The chest is part of the loop but deals 0 damage, so
      // it does not change the result.
      health -= blocks.Of(static_cast<BlockType>(kind)).HASAR;
      ASSERT_GT(health, 0);
      coins += blocks.Of(static_cast<BlockType>(kind)).PARA;
    }
    EXPECT_GT(coins, 0);
  }
}

TEST_F(ShippedLevels, RarerKindsComeInLater) {
  auto firstLevelWith = [&](BlockType kind) {
    for (int n = 1; n <= asset.BenzersizSeviyeSayisi; ++n) {
      LoadLevel(n);
      for (const auto& column : Kinds(asset))
        for (int k : column)
          if (k == static_cast<int>(kind)) return n;
    }
    // A kind that is found nowhere gets 1000, beyond the 50 levels, so its absence fails the
    // strict chain below or the final bound on lava.
    return 1000;
  };
  const int stone = firstLevelWith(BlockType::Tas), gold = firstLevelWith(BlockType::Altin), diamond = firstLevelWith(BlockType::Elmas),
            emerald = firstLevelWith(BlockType::Zumrut), lava = firstLevelWith(BlockType::Lav);
  // Level 1 must be free of stone, so the game opens without the harder materials.
  EXPECT_GT(stone, 1);
  EXPECT_LT(stone, gold);
  EXPECT_LT(gold, diamond);
  EXPECT_LT(diamond, emerald);
  EXPECT_LT(emerald, lava);
  EXPECT_LE(lava, 50);
}

}  // namespace
