// No frame ever waits for the disk: every sync the real SQLite store makes is recorded (a file
// layer under SQLite that notes each xSync with the engine's frame) and must fall outside a frame.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/store/sqlite_store.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using eng::testing::TempDir;

struct Sync {
  std::string file;
  long long frame = 0;
  bool inFrame = false;
};

// A VFS over the system's own that forwards every call and records each sync (a directory sync
// at a delete included) with the frame of `engine`. Registered as the default while it lives.
class SyncRecorder {
 public:
  SyncRecorder() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "sync-recorder";
    vfs_.pAppData = this;
    vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.xDelete = &Delete;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SyncRecorder() { sqlite3_vfs_unregister(&vfs_); }

  Engine* engine = nullptr;
  std::vector<Sync> syncs;

 private:
  struct File {
    sqlite3_file base;
    SyncRecorder* recorder;
    std::string name;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  void Note(const std::string& file) {
    syncs.push_back({std::filesystem::path(file).filename().string(), engine ? engine->clock().frameCount() : -1,
                     engine && engine->inFrame()});
  }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<SyncRecorder*>(vfs->pAppData);
    File* f = Of(file);
    f->base.pMethods = nullptr;
    const int rc = self->base_->xOpen(self->base_, name, f->real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    new (&f->name) std::string(name ? name : "");
    f->recorder = self;
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
  }
  static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    auto* self = static_cast<SyncRecorder*>(vfs->pAppData);
    if (syncDir) self->Note(std::string(name) + " (folder)");
    return self->base_->xDelete(self->base_, name, syncDir);
  }

  static const sqlite3_io_methods* M(sqlite3_file* f) { return Of(f)->real()->pMethods; }
  static int Close(sqlite3_file* f) {
    const int rc = M(f)->xClose(Of(f)->real());
    Of(f)->name.~basic_string();
    return rc;
  }
  static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return M(f)->xRead(Of(f)->real(), p, n, at); }
  static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    return M(f)->xWrite(Of(f)->real(), p, n, at);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return M(f)->xTruncate(Of(f)->real(), size); }
  static int SyncFile(sqlite3_file* f, int flags) {
    Of(f)->recorder->Note(Of(f)->name);
    return M(f)->xSync(Of(f)->real(), flags);
  }
  static int Size(sqlite3_file* f, sqlite3_int64* size) { return M(f)->xFileSize(Of(f)->real(), size); }
  static int Lock(sqlite3_file* f, int level) { return M(f)->xLock(Of(f)->real(), level); }
  static int Unlock(sqlite3_file* f, int level) { return M(f)->xUnlock(Of(f)->real(), level); }
  static int CheckLock(sqlite3_file* f, int* out) { return M(f)->xCheckReservedLock(Of(f)->real(), out); }
  static int Control(sqlite3_file* f, int op, void* arg) { return M(f)->xFileControl(Of(f)->real(), op, arg); }
  static int SectorSize(sqlite3_file* f) { return M(f)->xSectorSize(Of(f)->real()); }
  static int Characteristics(sqlite3_file* f) { return M(f)->xDeviceCharacteristics(Of(f)->real()); }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    return M(f)->xShmMap(Of(f)->real(), region, size, extend, p);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return M(f)->xShmLock(Of(f)->real(), offset, n, flags); }
  static void ShmBarrier(sqlite3_file* f) { M(f)->xShmBarrier(Of(f)->real()); }
  static int ShmUnmap(sqlite3_file* f, int remove) { return M(f)->xShmUnmap(Of(f)->real(), remove); }
  static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return M(f)->xFetch(Of(f)->real(), at, n, p); }
  static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return M(f)->xUnfetch(Of(f)->real(), at, p); }

  static constexpr sqlite3_io_methods kMethods = {
      3,        &Close,      &Read,        &Write,           &Truncate, &SyncFile, &Size,     &Lock,
      &Unlock,  &CheckLock,  &Control,     &SectorSize,      &Characteristics,     &ShmMap,   &ShmLock,
      &ShmBarrier, &ShmUnmap, &Fetch, &Unfetch};

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
};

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
