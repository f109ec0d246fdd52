// No frame ever waits for the disk: every sync the real SQLite store makes is recorded (a file
// layer under SQLite that notes each xSync with the engine's frame) and must fall outside a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/store/sqlite_store.h"
#include "tests/support/sync_recorder.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using eng::testing::Sync;
using eng::testing::SyncRecorder;
using eng::testing::TempDir;

// Plays a session's store work by frame: sets, a won level, a scene reload, a quit.
struct Session : Component {
  void Update() override {
    Engine& e = scene().engine();
    const long long frame = e.clock().frameCount();
    e.tamperStore().SetInt("Coin", int(frame));
    if (frame == 4) {  // the level is won
      e.tamperStore().SetInt("LevelNo", 2);
      e.store().MakeCommitDurable();
    }
    if (frame == 6) e.LoadScene("Play");
    if (frame == 9) e.Quit();
  }
};

std::unique_ptr<SqliteStore> OpenStore(const std::filesystem::path& file) {
  SqliteStore::OpenResult opened = SqliteStore::Open(file);
  EXPECT_TRUE(opened.store) << opened.error;
  return std::move(opened.store);
}

TEST(FrameSync, AWonLevelIsSyncedRightAfterItsFrameAndNoFrameEverWaitsForTheDisk) {
  TempDir dir;
  const auto file = dir / "save.db";
  SyncRecorder recorder;
  {
    Engine engine(OpenStore(file));
    recorder.engine = &engine;
    struct Unwatch {
      SyncRecorder& r;
      ~Unwatch() { r.engine = nullptr; }  // the store closes after the engine's last frame
    } unwatch{recorder};
    engine.RegisterScene("Play", [](Scene& s) { s.CreateObject("session").AddComponent<Session>(); });
    engine.LoadSceneNow("Play");
    recorder.syncs.clear();  // opening and the first load checkpoint outside any frame

    engine.Frames(3);
    EXPECT_TRUE(recorder.syncs.empty()) << "a frame's commit never syncs";

    engine.Frame();  // frame 4 wins the level
    EXPECT_TRUE(recorder.syncs.empty());
    EXPECT_EQ(engine.store().GetInt("LevelNo"), 2);
    engine.AfterFrame();
    ASSERT_EQ(recorder.syncs.size(), 1u) << "the won level's log is synced right after its frame";
    EXPECT_EQ(recorder.syncs[0].file, "save.db-wal");
    EXPECT_EQ(recorder.syncs[0].frame, 4);
    engine.AfterFrame();
    EXPECT_EQ(recorder.syncs.size(), 1u) << "once";

    const std::size_t afterWin = recorder.syncs.size();
    engine.Frames(1);  // frame 5: a plain frame again
    EXPECT_EQ(recorder.syncs.size(), afterWin);
    engine.Frames(10);  // the reload in frame 6 and the quit in frame 9 checkpoint after their frames
    EXPECT_TRUE(engine.quitRequested());
    std::vector<long long> frames;
    for (const Sync& s : recorder.syncs) frames.push_back(s.frame);
    EXPECT_NE(std::find(frames.begin(), frames.end(), 6), frames.end());
    EXPECT_NE(std::find(frames.begin(), frames.end(), 9), frames.end());
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 5), 0);
  }
  ASSERT_FALSE(recorder.syncs.empty());
  for (const Sync& s : recorder.syncs)
    EXPECT_FALSE(s.inFrame) << s.file << " was synced inside frame " << s.frame;
}

// Writes the log longer with every frame; no scene ever loads.
struct LogFiller : Component {
  void Update() override {
    const long long frame = scene().engine().clock().frameCount();
    scene().engine().store().SetString("big", std::string(6000, char('a' + frame % 26)));
  }
};

TEST(FrameSync, ALongLogIsCheckpointedAfterAFrameNeverInsideOne) {
  TempDir dir;
  const auto file = dir / "save.db";
  SyncRecorder recorder;
  Engine engine(OpenStore(file));
  recorder.engine = &engine;
  engine.scene().CreateObject("filler").AddComponent<LogFiller>();
  engine.Frames(1500);  // some 3 log pages a frame
  ASSERT_FALSE(recorder.syncs.empty()) << "the log asked for checkpoints";
  for (const Sync& s : recorder.syncs)
    EXPECT_FALSE(s.inFrame) << s.file << " was synced inside frame " << s.frame;
  // Each checkpoint lets the log start over, so it stays near its limit (pages of 4 KiB plus
  // a frame header each).
  EXPECT_LT(std::filesystem::file_size(file.string() + "-wal"),
            std::uintmax_t(2 * SqliteStore::kLogPagesBeforeCheckpoint * 4200));
  recorder.engine = nullptr;
}

}  // namespace
}  // namespace eng
