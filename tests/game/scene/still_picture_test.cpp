// The real game as a player leaves it: started the way every platform starts it, the board
// waiting for a move comes to stand still (so the window and the browser stop drawing it), and
// a press on Buy through the interface's pointer path is drawn at once and for as long as the
// purchase's animations move.
#include <gtest/gtest.h>

#include "engine/redraw/redraw_rule.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_node.h"
#include "game/art/icon_atlas.h"
#include "game/core/level_system.h"
#include "game/scene/game_data.h"
#include "game/scene/game_launch.h"
#include "game/tutorial/tutorial_manager.h"
#include "tests/support/temp_dir.h"

namespace {

// Frames until the rule has skipped `still` frames on end (a hint fading in after a while
// breaks a still spell, as it should); the frames run, or -1 when that never came.
int FramesUntilStill(eng::Engine& engine, eng::RedrawRule& rule, int still, int limit) {
  for (int i = 0, run = 0; i < limit; ++i) {
    engine.Frame();
    run = rule.Due(engine, 0) ? 0 : run + 1;
    if (run == still) return i + 1;
  }
  return -1;
}

TEST(StillPicture, TheWaitingBoardStandsStillAndAPressOnBuyIsDrawnUntilItsAnimationsEnd) {
  PaintGameIcons();
  eng::testing::TempDir dir{"shavings-still"};
  auto engine = StartGame({.saveDir = dir / "save", .data = LoadGameData(DefaultGameDataDir()), .pictures = true});
  // A player past the first-run guide (whose hand points for as long as it waits), on a level
  // with nothing moving on its own in sight: the first (the view takes in whole columns down to
  // the chests, and most later levels have a gift box spinning somewhere in them).
  engine->tamperStore().SetBool(TutorialManager::kSaveKey, false);
  engine->store().SetInt(LevelSystem::kLevelNoKey, 1);
  engine->store().SetInt(LevelSystem::kCoinKey, 500);
  engine->LoadSceneNow("MainScene");
  eng::RedrawRule rule;
  const int settled = FramesUntilStill(*engine, rule, 60 * 3, 60 * 20);
  ASSERT_GT(settled, 0) << "the waiting board never stands still for three seconds";

  eng::GameObject* buy = engine->scene().FindByName("Buy");
  ASSERT_NE(buy, nullptr);
  const eng::Vec2 at = buy->GetComponent<eng::RectNode>()->screenRect().center();
  engine->input().FeedPointerDown(at);
  engine->Frame();
  EXPECT_TRUE(rule.Due(*engine, 0)) << "the press";
  engine->input().FeedPointerUp(at);
  // The purchase moves things for a while (a scraper flies in, the price and coins change):
  // every frame of that is drawn, then the board stands still again.
  int moving = 0;
  for (; moving < 60 * 20; ++moving) {
    engine->Frame();
    if (!rule.Due(*engine, 0)) break;
  }
  EXPECT_GT(moving, 10) << "the purchase showed no animation";
  EXPECT_GT(FramesUntilStill(*engine, rule, 60 * 3, 60 * 20), 0) << "never still again after the purchase";
}

}  // namespace
