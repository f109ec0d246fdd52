// The won level is on disk right after the frame that won it: the real MainScene on the real
// SQLite store, every sync recorded with its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "engine/store/sqlite_store.h"
#include "engine/ui/button.h"
#include "game/core/game_manager.h"
#include "game/scene/game_data.h"
#include "game/scene/main_scene.h"
#include "game/ui/menu_manager.h"
#include "tests/support/sync_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

using eng::testing::Sync;

TEST(WinSync, TheFirstLevelWonIsSyncedRightAfterItsFrameAndNeverInsideOne) {
  // Declared before the engine and so destroyed after it: the directory outlives the open
  // database.
  eng::testing::TempDir dir;
  eng::testing::SyncRecorder recorder;
  eng::SqliteStore::OpenResult opened = eng::SqliteStore::Open(dir / "save.db");
  ASSERT_TRUE(opened.store) << opened.error;
  eng::Engine engine(std::move(opened.store));
  recorder.engine = &engine;
  RegisterScenes(engine, LoadGameData(DefaultGameDataDir()));
  engine.LoadSceneNow(kMainScene);
  for (int i = 0; i < 60; ++i) engine.Tick();  // the first launch's board, the analytics ready
  ASSERT_EQ(engine.store().GetInt("LevelNo", 1), 1);

  MenuManager::Ins()->DropButtonOpen();
  ASSERT_TRUE(MenuManager::Ins()->dropBTN->RequireComponent<eng::Button>().Click());
  // Drops the syncs of start-up and of the button press, so the checks below cover only the frames
  // of the drop.
  recorder.syncs.clear();
  long long wonIn = -1;
  for (int i = 0; i < 1500 && wonIn < 0; ++i) {
    engine.Frame();
    // Read between Frame and AfterFrame, so the frame noted is the one that stored level 2, before
    // its closing step runs. The loop still calls AfterFrame once more for that frame, then ends.
    if (engine.store().GetInt("LevelNo", 1) == 2) wonIn = engine.clock().frameCount();
    engine.AfterFrame();
  }
  ASSERT_GE(wonIn, 0) << "the first level was not won";
  EXPECT_STREQ(GameManager::Ins()->phase(), "won");
  for (const Sync& s : recorder.syncs) EXPECT_FALSE(s.inFrame) << s.file << " was synced inside frame " << s.frame;
  // In write-ahead mode SQLite appends a commit to the "-wal" file, so a sync of that file is what
  // puts the won level on disk.
  EXPECT_TRUE(std::any_of(recorder.syncs.begin(), recorder.syncs.end(),
                          [&](const Sync& s) { return s.file == "save.db-wal" && s.frame == wonIn; }))
      << "the won level's log was not synced right after frame " << wonIn;
  // The engine is destroyed before the recorder, which must not keep a pointer to it.
  recorder.engine = nullptr;
}

}  // namespace
