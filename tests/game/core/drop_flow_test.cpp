// The drop's level flow on the real MainScene: the count of column reports, the failure's
// return to the board, the win, and the camera.
#include <gtest/gtest.h>

#include <algorithm>

#include "../scrape/column_fixture.h"
#include "game/core/cam_follow.h"

namespace {

using T = BlockType;

// The condition is checked before each frame, so one that already holds costs no frame, and once
// more after the last, so one met by the final frame still counts. The limit makes a level that
// never decides fail an assertion instead of hanging the run.
template <class F>
bool FramesUntil(eng::Engine& e, F done, int limit = 1500) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    e.Frame();
  }
  return done();
}

using DropFlow = ColumnGame;

// The first level is won from the first-launch board: the lone level-1 scraper peels its
// column's wood and reaches the chest.
TEST_F(DropFlow, TheFirstLaunchDropIsWonAtTheChestAndDecidedOnce) {
  Launch();
  Seconds(1);  // the analytics are ready
  ASSERT_EQ(board().ScrapersData(), (std::vector<int>{0, 0, 0, 0, 1}));
  // Events sent before the drop are counted here, so the checks below look only at what came after
  // it.
  const std::size_t events = Events().size();
  menus().DropButtonOpen();
  ASSERT_TRUE(ButtonOf(*menus().dropBTN).Click());
  EXPECT_TRUE(game().isDropping);
  EXPECT_FALSE(board().isActive);
  ASSERT_TRUE(FramesUntil(*engine, [&] { return game().decisions() == 1; }));
  for (auto& c : game().stunScrapeControllers) EXPECT_TRUE(c->ended());
  EXPECT_STREQ(game().phase(), "won");
  EXPECT_EQ(game().openedChestCount, 1);
  // Three more seconds give a second decision or a repeated event time to show; both counts must
  // still be one.
  Seconds(3);
  EXPECT_EQ(game().decisions(), 1);
  std::vector<std::string> sent = Events();
  ASSERT_GE(sent.size(), events);
  EXPECT_EQ(std::count(sent.begin() + long(events), sent.end(), "level_completed:1"), 1);
  EXPECT_EQ(std::count(sent.begin() + long(events), sent.end(), "level_failed:1"), 0);
  EXPECT_EQ(engine->store().GetInt("LevelNo"), 2);
}

// No column holds a scraper, so no report can arrive later. The test runs no frame of its own
// between the press and the checks.
TEST_F(DropFlow, EveryColumnEmptyFailsInsideTheDropPress) {
  LaunchLevel();
  Drop();
  EXPECT_EQ(game().activeStunsCount, 0);
  EXPECT_EQ(game().decisions(), 1);
  EXPECT_STREQ(game().phase(), "returning");
}

TEST_F(DropFlow, AFailureRebuildsTheBoardAndRespawnsTheBlocksAfterOneSecond) {
  LaunchLevel();
  std::vector<Block*> b = Shape(0, {T::Tahta, T::Tahta, T::Sandik}, 3);
  Pile(0, {1}, 5);
  Shape(2, {T::Tahta});
  Pile(2, {2});
  const std::vector<int> saved = board().ScrapersData();
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return game().decisions() == 1; }));
  ASSERT_STREQ(game().phase(), "returning");
  EXPECT_FALSE(b[0]->isActive);
  // One second is 60 frames: after 59 the blocks are still gone and the drop still counts as
  // running, and the 60th brings blocks, board and flag back together.
  engine->Frames(59);
  EXPECT_FALSE(b[0]->isActive);
  EXPECT_TRUE(game().isDropping);
  engine->Frames(1);
  for (Block* block : Blocks(0)) EXPECT_TRUE(block->isActive);
  EXPECT_FALSE(game().isDropping);
  EXPECT_TRUE(board().isActive);
  EXPECT_EQ(board().ScrapersData(), saved);
  for (const eng::Ref<Grid>& g : board().grids) {
    if (Grid* cell = g.get(); cell && cell->scraper.get()) {
      EXPECT_TRUE(cell->scraper->gameObject().activeInHierarchy());
    }
  }
  // A failure keeps the level number; the win in the next test moves the same 13 to 14.
  EXPECT_EQ(levels().levelNo, 13);

  // And the same level drops again.
  Drop();
  EXPECT_STREQ(game().phase(), "dropping");
  // decisions() keeps counting across drops, so the end of the second drop is 2, not 1.
  ASSERT_TRUE(FramesUntil(*engine, [&] { return game().decisions() == 2; }));
}

TEST_F(DropFlow, AWinGivesTakenGiftBoxesBackAndAdvancesTheLevel) {
  LaunchLevel();
  ASSERT_EQ(LevelProperties::Ins()->chestGoal, 1);
  std::vector<Block*> b = Shape(0, {T::HediyeKutusu, T::Sandik});
  b[0]->blockRefs->gift->Open();
  Pile(0, {1}, 100);
  Drop();
  ASSERT_TRUE(FramesUntil(*engine, [&] { return game().decisions() == 1; }));
  EXPECT_STREQ(game().phase(), "won");
  EXPECT_EQ(engine->store().GetInt(b[0]->GetGiftPlayerPref()), 1) << "taken during the drop, back at the win";
  EXPECT_EQ(levels().levelNo, 14);
  EXPECT_GT(game().TotalChestGain, 0);
  ASSERT_EQ(game().reachedChests.size(), 1u);
  EXPECT_GE(game().reachedChests[0]->scraperLevel, 1);
}

TEST_F(DropFlow, TheCameraFollowsTheLowestScraperAboveTheFloorAndReturnsExactly) {
  LaunchLevel();
  CamFollow& cam = *CamFollow::Ins();
  eng::GameObject& camera = cam.gameObject();
  const eng::Vec3 view = camera.position();
  ASSERT_TRUE(cam.gridPoint.get());
  EXPECT_EQ(cam.gridPoint->position(), view);
  Shape(0, {T::Tahta, T::Tahta, T::Tahta, T::Sandik}, 3);
  Pile(0, {1}, 8);
  Drop();
  // The follow target goes no lower than 5 above the column's last block. The camera keeps its own
  // offset from that target, which is why the check further down adds diff.y to this floor.
  const float floor = column(0).blocks.back()->gameObject().position().y + 5;
  EXPECT_FLOAT_EQ(cam.minTargetYpos, floor);
  float lowestCamera = view.y;
  // The height is sampled inside the condition, which runs before each frame and after the last,
  // so the minimum also covers the frame in which the level is decided.
  ASSERT_TRUE(FramesUntil(*engine, [&] {
    lowestCamera = std::min(lowestCamera, camera.position().y);
    return game().decisions() == 1;
  }));
  EXPECT_LT(lowestCamera, view.y - 1) << "it followed";
  EXPECT_GE(lowestCamera, floor + cam.diff.y - 1e-3f) << "never below the floor";
  // Back on the board view 1.7 s after the failure: 0.7 s still, 1.0 s glide.
  engine->Frames(101);
  // 1.7 s is 102 frames at 60 a second. After 101 the camera must still be measurably away, and
  // the 102nd must land it, so a glide that ends early fails as well as one that ends late.
  EXPECT_GT(glm::distance(camera.position(), view), 1e-4f);
  engine->Frames(1);
  EXPECT_NEAR(glm::distance(camera.position(), view), 0.0f, 1e-4f);
}

}  // namespace
