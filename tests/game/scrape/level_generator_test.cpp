// Level spawning on the real MainScene: the table chosen for a level number, the level type, the
// boss, the columns filled from the top down, and tables that do not fit the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/curve/curve.h"
#include "engine/render/camera.h"
#include "game/board/grid_controller.h"
#include "game/core/game_manager.h"
#include "game/core/level_properties.h"
#include "game/core/level_system.h"
#include "game/level/level_file.h"
#include "game/level/level_load_failure.h"
#include "tests/game/scrape/column_scene.h"

namespace {

using LevelType = LevelProperties::LevelType;

// Tests that need their own tables take WithScratchLevels, put files in `levels` with WriteLevel
// and then call Launch. The folder starts out empty, so a level without a written file follows the
// path for missing files.
struct LevelGeneratorScene : ColumnScene {
  eng::testing::TempDir levels{"shavings-spawn-levels"};

  // The real data playing the levels of a scratch folder.
  std::shared_ptr<GameData> WithScratchLevels() {
    // RealData hands out one static object shared by the whole test run, so the folder is changed
    // on a copy; changing the original would leak into later tests. The copy is returned non-const
    // so that a test can go on editing it before Launch.
    auto data = DataCopy();
    data->levelScriptable.levelsDir = levels.path();
    return data;
  }
  // The path comes from LevelFilePath, the same function ShippedKinds uses, so the tests don't
  // repeat the naming scheme of level files.
  void WriteLevel(int n, const std::string& text) { eng::testing::WriteBytes(LevelFilePath(levels.path(), n), text); }
  LevelType type() { return LevelProperties::Ins()->type; }
  bool bossShown() { return generator().bossTrns->activeSelf(); }
  // Parses the shipped file directly instead of asking the generator, which gives an expectation
  // independent of the spawning under test. Level must have a shipped file that parses, because
  // the table is dereferenced straight away. Kinds come back top row first, the same order as
  // Kinds(c).
  std::vector<std::string> ShippedKinds(int level, int c) {
    const auto table = ParseLevelTable(eng::testing::ReadBytes(LevelFilePath(RealData()->dir / "levels", level)));
    std::vector<std::string> out;
    for (int r = 0; r < table->rows(); ++r) out.push_back(BlockTypeName(table->at(c, r)));
    return out;
  }
};

const std::vector<std::string> kLevel1Column{"Tahta", "Tahta", "Tahta", "Tahta", "Tahta", "Sandik"};

}  // namespace

// Checks a plain start on shipped data. The six blocks are one unit long and so sit two units
// apart, from 0 down to -10. The child count and the sibling indices together prove that nothing
// but blocks is left and that child r is row r.
TEST_F(LevelGeneratorScene, TheFirstLevelFillsItsColumnsFromTheTopAndThePlaceholdersAreGone) {
  Launch(1);
  ASSERT_EQ(generator().stunScrapeControllers.size(), 5u);
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(Kinds(c), kLevel1Column) << c;
    EXPECT_EQ(Heights(c), (std::vector<float>{0, -2, -4, -6, -8, -10})) << c;
    // Only blocks are left in the column, in row order.
    EXPECT_EQ(column(c).gameObject().childCount(), 6);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(BlockAt(c, r).gameObject().siblingIndex(), r);
  }
  EXPECT_EQ(engine->scene().FindByName("Placeholder"), nullptr);
  EXPECT_TRUE(column(0).blocks.empty() && column(0).scrapers.empty());  // filled by the drop
  EXPECT_EQ(type(), LevelType::Normal);
  EXPECT_FALSE(bossShown());
  EXPECT_EQ(LevelProperties::Ins()->chestGoal, 1);  // LevelProperties started with the type set
  // front() on an empty vector would be undefined, but gtest evaluates the streamed message only
  // when the check fails, and then there is at least one error.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The columns and the board are separate objects that must line up in x, or a scraper would drop
// beside its blocks. The second half projects the top of the column: z above 0 means in front of
// the camera, and x and y must fall inside a 720 by 1280 screen.
TEST_F(LevelGeneratorScene, TheColumnsStandUnderTheBoardColumnsWhereTheCameraSeesThem) {
  Launch(1);
  eng::GameObject& board = GridController::Ins()->gameObject();
  const eng::Camera& camera = eng::Camera::RequireMain();
  for (int c = 0; c < 5; ++c) {
    const eng::Vec3 top = column(c).gameObject().position();
    EXPECT_FLOAT_EQ(top.x, board.child(c).position().x) << c;
    EXPECT_LT(top.y, board.child(c).position().y - 1) << c;  // below the first row of cells
    const eng::Vec3 screen = camera.WorldToScreenPoint(top);
    EXPECT_GT(screen.z, 0);
    EXPECT_TRUE(screen.x > 0 && screen.x < 720 && screen.y > 0 && screen.y < 1280) << c;
  }
}

// A block's height is minus two times the summed lengths of the blocks above it. With texture 1
// made two long, column 1 (0,1,0,0,7) gives 0, -2, then -2 - 4 = -6, -8, -10. A long block
// therefore moves the blocks below it, not itself.
TEST_F(LevelGeneratorScene, EachBlockTakesTwoUnitsOfHeightPerUnitOfLength) {
  auto data = WithScratchLevels();
  data->dataOfBlocks.list[std::size_t(BlockType::Tas)].UZUNLUGU_KAC_BLOK = 2;
  // The inner arrays are columns, listed from the top block down, and not rows.
  WriteLevel(1, "[[0,0,0,0,7],[0,1,0,0,7],[1,1,0,2,7]]");
  Launch(1, data);
  EXPECT_EQ(Heights(0), (std::vector<float>{0, -2, -4, -6, -8}));
  EXPECT_EQ(Heights(1), (std::vector<float>{0, -2, -6, -8, -10}));
  EXPECT_EQ(Heights(2), (std::vector<float>{0, -4, -8, -10, -12}));
  EXPECT_EQ(BlockAt(1, 1).blockLength, 2);
}

TEST_F(LevelGeneratorScene, GiftBlocksReadTheKeyOfTheirOwnRowAsTheySpawn) {
  // The placeholder is out of the column before the first block comes in, so row r is child r.
  WriteLevel(1, "[[0,6,6,7],[0,0,6,7]]");
  // The keys end in column and row, and a stored 0 closes the gift. Key 1_3 names the chest's row,
  // not the gift's, which is row 2. If a placeholder still stood as child 0, that gift would count
  // as child 3, read this key and come up closed, so the key catches a shift by one.
  Launch(1, WithScratchLevels(), {{"isGiftBlockOpen_0_1", 0}, {"isGiftBlockOpen_1_3", 0}});
  EXPECT_FALSE(BlockAt(0, 1).blockRefs->gift->isOpenNow);  // taken in an earlier try
  EXPECT_TRUE(BlockAt(0, 2).blockRefs->gift->isOpenNow);
  EXPECT_TRUE(BlockAt(1, 2).blockRefs->gift->isOpenNow);
}

// Two numbers are in play for a level past the unique ones: the level the player is on (73) and
// the table it reuses. Blocks, type and boss follow the table, while the difficulty follows 73.
TEST_F(LevelGeneratorScene, LevelsPastTheUniqueOnesPlayTheCycleTakeItsTypeAndTheirOwnFactors) {
  Launch(73);
  const LevelScriptable& asset = generator().levelScriptable;
  const int table = asset.TableOf(73);
  EXPECT_EQ(LevelSystem::Ins()->levelNo, 73);
  EXPECT_EQ(asset.seviyeNumarasi, table);
  // If the table were 73 itself, the comparisons below would no longer tell the two numbers apart,
  // so the test stops here.
  ASSERT_LT(table, asset.BenzersizSeviyeSayisi) << "the shipped levels cycle";
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Kinds(c), ShippedKinds(table, c)) << c;
  EXPECT_EQ(type(), asset.IsBossLevel(table) ? LevelType::Boss : asset.IsHardLevel(table) ? LevelType::Hard : LevelType::Normal);
  EXPECT_EQ(bossShown(), asset.IsBossLevel(table));
  // Level 73 is harder than its table's own first round: every block deals its kind's damage
  // times the level's one difficulty factor, so the designer's mix keeps its meaning.
  const double difficulty = asset.FactorsOf(73).difficulty;
  EXPECT_GT(difficulty, asset.FactorsOf(table).difficulty);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < int(Kinds(c).size()); ++r) {
      const Block& b = BlockAt(c, r);
      EXPECT_EQ(b.damage, economy::BlockDamage(GameManager::Ins()->dataOfBlocks.Of(b.type).HASAR, difficulty)) << c << "," << r;
    }
}

// Level 3 is in both lists and must come out as Boss, which fixes the order of the two checks.
// Levels 7 and 4 are in one list, and 5 is in neither. Launch builds a new engine for every case,
// so a boss shown for level 3 can't linger into level 4.
TEST_F(LevelGeneratorScene, TheTypeIsBossBeforeHardAndOnlyBossLevelsShowTheBoss) {
  auto data = DataCopy();
  data->levelScriptable.BossLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {3, 7});
  data->levelScriptable.HardLevels = InfList<int>(InfList<int>::Mode::FarkaGore, {3, 4});
  struct Case {
    int level;
    LevelType type;
  };
  for (Case c :
       {Case{3, LevelType::Boss}, Case{7, LevelType::Boss}, Case{4, LevelType::Hard}, Case{5, LevelType::Normal}}) {
    Launch(c.level, data);
    EXPECT_EQ(type(), c.type) << c.level;
    EXPECT_EQ(bossShown(), c.type == LevelType::Boss) << c.level;
  }
}

// The made table is random enough that its exact rows aren't compared; what must hold is its
// frame: at least three blocks, Tahta on top and Sandik at the bottom. The folder must stay empty,
// so a later start would again find no file.
TEST_F(LevelGeneratorScene, ALevelWithoutAFileIsSynthesisedAndNothingIsWritten) {
  Launch(12, WithScratchLevels());
  for (int c = 0; c < 4; ++c) {
    const std::vector<std::string> kinds = Kinds(c);
    ASSERT_GE(kinds.size(), 3u) << c;
    EXPECT_EQ(kinds.front(), "Tahta");
    EXPECT_EQ(kinds.back(), "Sandik");
  }
  EXPECT_TRUE(std::filesystem::is_empty(levels.path()));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Dosya bulunamadı"));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LevelGeneratorScene, ALevelThatCannotBeLoadedIsShownAsSuchAndNoOtherTableIsPlayed) {
  struct Case {
    const char* name;
    std::function<void(GameData&)> spoil;
    const char* says;
  };
  // Positions in the messages count from 1. The truncated text has four characters on its second
  // line, so the missing integer is reported at column 5. In the second text the minus sign of -1
  // is the 13th character. Table columns and rows count from 0, hence column 1, row 1 for the same
  // entry.
  const Case cases[] = {
      {"a truncated file", [&](GameData&) { WriteLevel(5, "[[0,1,7],\n [0,"); }, "Seviye_5.json: line 2, column 5: expected an integer"},
      {"a number outside the texture list", [&](GameData&) { WriteLevel(5, "[[0,0,7],[0,-1,7]]"); },
       "Seviye_5.json: line 1, column 13 (table column 1, row 1): texture index -1 is outside the texture list"},
      {"no file and no row curve", [](GameData& d) { d.levelScriptable.satirSayisiEgrisi = eng::Curve{}; },
       "Level 5: the table could not be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder. Without emptying it, the broken file of the second case would
    // still be there for the third, which needs level 5 to have no file at all.
    std::filesystem::remove_all(levels.path());
    std::filesystem::create_directories(levels.path());
    auto data = WithScratchLevels();
    // Must come after the folder is emptied and before Launch, which reads both the file and the
    // changed data.
    c.spoil(*data);
    Launch(5, data);
    ASSERT_NE(LevelLoadFailure::Ins().get(), nullptr);
    const std::string shown = LevelLoadFailure::Ins()->text->text();
    EXPECT_EQ(shown.rfind("Level 5 cannot be loaded\n\n", 0), 0u) << shown;
    // Broken into lines that fit the screen, labels not wrapping by themselves.
    auto squeezed = [](std::string t) {
      // Line breaks may fall at any point in the message, so blanks and newlines are taken out of
      // both texts before searching.
      std::erase_if(t, [](char ch) { return ch == ' ' || ch == '\n'; });
      return t;
    };
    EXPECT_NE(squeezed(shown).find(squeezed(c.says)), std::string::npos) << shown;
    // Walks the shown text line by line. For the last line find returns npos, which min cuts down
    // to the text's size, so its length is measured too and the loop then ends.
    for (std::size_t start = 0, end; start < shown.size(); start = end + 1) {
      end = std::min(shown.find('\n', start), shown.size());
      EXPECT_LE(end - start, 38u) << shown;
    }
    for (int col = 0; col < 4; ++col) EXPECT_TRUE(Kinds(col).empty()) << col;  // not the asset's table
    EXPECT_FALSE(GameManager::Ins()->isGamePlaying);
    // The first two cases wrote a file, which must survive the failed load for someone to repair
    // it. The third wrote none, and the failure must not create one.
    EXPECT_EQ(std::filesystem::exists(LevelFilePath(levels.path(), 5)), std::string(c.name) != "no file and no row curve");
  }
}

// Both ways out of the failure screen. Retry has to read the file again rather than reuse the
// first result, so the file is repaired between the launch and the click.
TEST_F(LevelGeneratorScene, RetryPlaysTheFixedFileAndNextGoesOnToTheNextLevel) {
  WriteLevel(3, "[[0,1");
  Launch(3, WithScratchLevels());
  ASSERT_NE(LevelLoadFailure::Ins().get(), nullptr);
  WriteLevel(3, "[[0,2,7],[0,2,7],[0,2,7],[0,2,7],[0,2,7]]");
  ASSERT_TRUE(LevelLoadFailure::Ins()->retry->Click());
  engine->Frames(3);
  EXPECT_EQ(LevelLoadFailure::Ins().get(), nullptr);
  EXPECT_EQ(LevelSystem::Ins()->levelNo, 3);
  EXPECT_EQ(Kinds(0), (std::vector<std::string>{"Tahta", "Altin", "Sandik"}));

  // This is valid JSON but holds no table, so it fails in another way than the truncated text
  // above.
  WriteLevel(4, "null");
  WriteLevel(5, "[[0,7],[0,7],[0,7],[0,7],[0,7]]");
  Launch(4, WithScratchLevels());
  ASSERT_NE(LevelLoadFailure::Ins().get(), nullptr);
  ASSERT_TRUE(LevelLoadFailure::Ins()->next->Click());
  engine->Frames(3);
  EXPECT_EQ(LevelLoadFailure::Ins().get(), nullptr);
  EXPECT_EQ(LevelSystem::Ins()->levelNo, 5);
  EXPECT_EQ(Kinds(0), (std::vector<std::string>{"Tahta", "Sandik"}));
}

TEST_F(LevelGeneratorScene, ATableThatDoesNotFitTheSceneIsLoggedAndTrimmed) {
  struct Case {
    const char* name;
    const char* table;
    std::vector<const char*> errors;          // each names the level, the column and the row
    std::vector<std::vector<float>> heights;  // of the five scene columns
  };
  // An unknown kind leaves a gap instead of closing up: in 0,10,0,7 row 1 gets no block but still
  // takes two units, so the next ones stand at -4 and -6. Scene columns the table doesn't reach
  // stay empty, as the last three do here.
  const std::vector<Case> cases{
      {"six columns into five",
       "[[0,7],[0,7],[0,7],[0,7],[0,7],[0,7]]",
       {"level 1, column 5: the scene has only 5 columns"},
       {{0, -2}, {0, -2}, {0, -2}, {0, -2}, {0, -2}}},
      // 10 is a texture of the level's collection but no block kind.
      {"a texture that is no kind",
       "[[0,10,0,7],[0,0,0,7]]",
       {"level 1, column 0, row 1: \"Extra\" is not a block kind (type 10)"},
       {{0, -4, -6}, {0, -2, -4, -6}, {}, {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = WithScratchLevels();
    data->levelScriptable.texturKoleksiyonu.textures.push_back("Extra");
    WriteLevel(1, c.table);
    // The log outlives the engine and gathers across launches, so an earlier case's errors would
    // otherwise count for this one.
    log.Clear();
    Launch(1, data);
    for (const char* e : c.errors) EXPECT_TRUE(log.Contains(eng::LogLevel::Error, e)) << e;
    for (int col = 0; col < 5; ++col) EXPECT_EQ(Heights(col), c.heights[std::size_t(col)]) << col;
    // The scene plays on: the type is set and frames run without further errors.
    const std::size_t errors = Errors().size();
    EXPECT_EQ(type(), LevelType::Normal);
    engine->Frames(30);
    EXPECT_EQ(Errors().size(), errors);
  }
}
