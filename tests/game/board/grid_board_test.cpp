// The board's start-up, rows, saved state and placement rules.
#include <set>

#include "engine/log/log.h"
#include "game/core/cam_follow.h"
#include "tests/game/board/board_fixture.h"

namespace {
using GridBoard = BoardGame;

std::shared_ptr<const GameData> WithRowLevels(std::vector<int> levels) {
  auto data = std::make_shared<GameData>(*BoardGame::RealData());
  data->tuning.dataOfGrids.levelNosOfAddingRow = InfList<int>(InfList<int>::Mode::FarkaGore, std::move(levels));
  return data;
}
}  // namespace

TEST_F(GridBoard, FirstLaunchPutsALevelOneScraperOnTheFifthCellAndSavesAtOnce) {
  Launch({}, RealData(), /*runFirstFrame=*/false);
  EXPECT_EQ(Saved(), "0|0|0|0|1|");  // written while the scene was built, before any frame
  ASSERT_EQ(board().grids.size(), 5u);
  Scraper* s = cell(4).scraper.get();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->level, 1);
  EXPECT_TRUE(cell(4).isFull);
  EXPECT_EQ(s->grid.get(), &cell(4));
  EXPECT_EQ(s->gameObject().position(), cell(4).gameObject().position());
  EXPECT_EQ(board().scrapers.size(), 1u);
  EXPECT_EQ(board().GetEmptyGrid(), &cell(0));
}

TEST_F(GridBoard, LevelsAddRowsByTheRowListAtMostThree) {
  const auto data = WithRowLevels({5, 10, 20, 40, 80});
  Launch({}, data);
  // The rows raise the camera; the framing then slides it by what it says.
  auto raisedY = [] { return eng::Camera::RequireMain().gameObject().position().y - CamFollow::Ins()->frameSlide.y; };
  const float cameraY = raisedY();
  const float trashY = trash().gameObject().localPosition().y;
  struct Case {
    int level, rows;
  };
  for (Case c : {Case{5, 0}, Case{6, 1}, Case{21, 3}, Case{100, 3}}) {
    Launch([&](eng::Store& s) { s.SetInt("LevelNo", c.level); }, data);
    ASSERT_EQ(board().grids.size(), std::size_t(5 * (1 + c.rows))) << c.level;
    EXPECT_NEAR(raisedY(), cameraY + 0.6f * float(c.rows), 1e-4f);
    EXPECT_NEAR(trash().gameObject().localPosition().y, trashY + 2.0f * float(c.rows), 1e-4f);
    // Cell order walks board column 0 bottom-up first; each cell stands gridWidth above the last.
    for (int col = 0; col < 5; ++col)
      for (int row = 0; row <= c.rows; ++row) {
        eng::GameObject& o = cell(col * (1 + c.rows) + row).gameObject();
        EXPECT_EQ(o.parent(), board().gameObject().children()[std::size_t(col)]) << c.level;
        EXPECT_EQ(o.localPosition(), (eng::Vec3{0, 2.0f * float(row), 0})) << c.level;
      }
  }
}

TEST_F(GridBoard, SavedEntriesApplyByIndexToTheLongerCellOrder) {
  Launch(
      [](eng::Store& s) {
        s.SetInt("LevelNo", 6);
        s.SetString("ScrapersData", "1|2|0|0|3|");  // written on a one-row board
      },
      WithRowLevels({5, 10, 20, 40, 80}));
  EXPECT_EQ(Cells(), (std::vector<int>{1, 2, 0, 0, 3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Saved(), "1|2|0|0|3|0|0|0|0|0|");
  // The level 2 scraper of board column 1 now stands on the second row of board column 0.
  EXPECT_EQ(cell(1).scraper->gameObject().position(), (eng::Vec3{-4, 2, 0}));
  EXPECT_EQ(cell(4).scraper->gameObject().position(), (eng::Vec3{0, 0, 0}));
  // Placement order follows the cell order of the restore.
  ASSERT_EQ(board().scrapers.size(), 3u);
  EXPECT_EQ(board().scrapers[1]->level, 2);
}

TEST_F(GridBoard, ARestoredGiftBoxLiesClosedOnItsCellAndSavesAsMinusOne) {
  LaunchWith(1, "-1|0|0|0|1|");
  Gift* gift = cell(0).gift.get();
  ASSERT_NE(gift, nullptr);
  EXPECT_TRUE(cell(0).isFull);
  EXPECT_EQ(gift->grid.get(), &cell(0));
  EXPECT_TRUE(gift->isOpenNow);
  EXPECT_EQ(gift->gameObject().position(), cell(0).gameObject().position());
  EXPECT_EQ(Cells(), (std::vector<int>{-1, 0, 0, 0, 1}));
  EXPECT_EQ(board().GetEmptyGrid(), &cell(1));
}

TEST_F(GridBoard, DamagedBoardSavesReadSafely) {
  struct Case {
    const char* saved;
    std::vector<int> board;
    const char* warning;  // part of the warning expected, or null
  };
  for (const Case& c : {Case{"garbage", {0, 0, 0, 0, 1}, "ScrapersData"},
                        Case{"2|0|0|0|0|7|7|", {2, 0, 0, 0, 0}, "extra entries are ignored"},
                        Case{"2147483647|0|0|0|0|", {10, 0, 0, 0, 0}, nullptr},
                        Case{"-7|-1|0|0|0|", {0, -1, 0, 0, 0}, nullptr}, Case{"", {0, 0, 0, 0, 0}, nullptr}}) {
    eng::LogCapture log;
    Launch([&](eng::Store& s) { s.SetString("ScrapersData", c.saved); });
    EXPECT_EQ(Cells(), c.board) << c.saved;
    if (c.warning) {
      EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, c.warning)) << c.saved;
    }
    engine->Frames(5);  // and the game goes on
    EXPECT_TRUE(log.Find(eng::LogLevel::Error).empty()) << c.saved;
  }
}

TEST_F(GridBoard, GiftLevelsFollowTheHighestBoardLevelNotTheBuyTier) {
  const int below = RealData()->tuning.dataOfGrids.giftLevelsBelowHighest;
  // Highest 7 on the board, buy tier 12: gifts from 1 to 7 - below, whatever the tier.
  LaunchWith(1, "7|1|0|0|0|", {{"scraperLevel", 12}});
  const int top = std::max(1, 7 - below);
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) seen.insert(board().GetGiftRandomScraperLevel(0.2f));
  std::set<int> all;
  for (int l = 1; l <= top; ++l) all.insert(l);
  EXPECT_EQ(seen, all);

  // An empty board gives level 1, as does a board of low scrapers.
  LaunchWith(1, "0|0|0|0|0|", {{"scraperLevel", 4}});
  EXPECT_EQ(board().GetHighestLevelOfScrapers(), 1);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(board().GetGiftRandomScraperLevel(0.2f), 1);

  // With no distance below the highest, a board of top models gives up to the top model; odd
  // biases stay in range.
  LaunchWith(1, "10|10|0|0|0|", {{"scraperLevel", 30}});
  board().dataOfGrids.giftLevelsBelowHighest = 0;
  const int models = cell(0).scraper->highestLevel();
  for (float bias : {0.2f, 0.5f, 0.0f, -1.0f, 3.0f})
    for (int i = 0; i < 300; ++i) {
      const int level = board().GetGiftRandomScraperLevel(bias);
      ASSERT_GE(level, 1) << bias;
      ASSERT_LE(level, models) << bias;
    }
}

TEST_F(GridBoard, ClearingACellShrinksItsOccupantAwayAndCanSendItToTheTrash) {
  LaunchWith(10, "3|-1|0|0|0|");
  eng::Ref<eng::GameObject> scraper(cell(0).scraper->gameObject());
  eng::Ref<eng::GameObject> gift(cell(1).gift->gameObject());
  const std::string before = Saved();
  board().ClearThisGrid(cell(0), /*moveToTrash=*/true, /*updateGridCount=*/false);
  board().ClearThisGrid(cell(1), false, false);
  EXPECT_FALSE(cell(0).isFull);
  EXPECT_FALSE(cell(0).scraper.Alive());
  EXPECT_FALSE(cell(1).gift.Alive());
  EXPECT_TRUE(board().scrapers.empty());
  EXPECT_EQ(Saved(), before);  // not saved without the count update
  const eng::Vec3 trashAt = trash().gameObject().position();
  const float startDistance = glm::distance(scraper->position(), trashAt);
  Seconds(0.2f);
  ASSERT_TRUE(scraper.Alive());
  EXPECT_LT(scraper->localScale().x, 1.0f);
  EXPECT_LT(glm::distance(scraper->position(), trashAt), 0.5f * startDistance);  // flying into the trash
  EXPECT_EQ(gift->position(), cell(1).gameObject().position());                  // shrinking where it lies
  Seconds(0.15f);
  EXPECT_FALSE(scraper.Alive());
  EXPECT_FALSE(gift.Alive());
  board().EmptyGridCountChanged();
  EXPECT_EQ(Saved(), "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|");  // level 10 has three rows
}

TEST_F(GridBoard, AFullBoardHasNoFreeCellAndAPurchasePlacesNothing) {
  LaunchWith(1, "1|2|3|-1|5|", {{"Coin", 500}});
  EXPECT_EQ(board().GetEmptyGrid(), nullptr);
  board().AddScraper();
  EXPECT_EQ(board().scrapers.size(), 4u);
  EXPECT_EQ(Cells(), (std::vector<int>{1, 2, 3, -1, 5}));
}
