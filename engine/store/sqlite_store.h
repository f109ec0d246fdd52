#pragma once
// The native save store: one SQLite file in write-ahead-log mode, one row per key.
//
// Table `entries(key TEXT PRIMARY KEY, type INTEGER, value)`: type 0 = int (value INTEGER),
// 1 = float (value INTEGER holding the float's 32 bit pattern, so every float, NaN and -0
// included, comes back bit for bit), 2 = string (value TEXT, any bytes). The rows are read once
// when the store opens and every get is answered from memory (a row this build cannot read is
// named in a warning and reads as missing); this store is the file's only writer while open.
//
// Sets wait in memory until their transaction commits (see buffered_store.h); a commit writes
// them all in one SQLite transaction and never syncs (synchronous=NORMAL). What survives what:
// - An app crash or SIGKILL loses nothing committed: a commit is in the OS once it returns
//   (appended to the log with write()), and the log's checksums keep the file sound. It loses
//   the sets of the frame in flight, whole.
// - A power cut or OS crash can lose every commit since the last sync of the log, back to a
//   consistent earlier state. A won level (MakeCommitDurable) has the log synced right after
//   the winning frame (AfterFrame): a power cut loses the won level only in the moment between
//   that frame's commit and that sync.
// - A log whose tail is damaged (a flipped bit in its last frames, a cut at a frame boundary)
//   replays up to the last commit before the damage: the later commits are rolled back
//   silently, as a crash before them would have. That is how a write-ahead log keeps a file
//   sound; the log check (wal_check.h) reports only damage no crash leaves.
// The log is synced by that, and by checkpoints (each syncs the log, then the main file), which
// run only when the engine asks: after a frame that loaded a scene or quit, at pauses, and
// right after any frame once the log has grown past kLogPagesBeforeCheckpoint. SQLite's
// automatic checkpoint, which would run inside a commit and so inside a frame, is off. Opening writes
// nothing (a damaged log is kept aside first); the engine checkpoints the store it is given
// before its first frame, so that no frame's commit is the one that starts a new log (which
// syncs).
//
// Errors never throw into the game: Open reports failure in its result; a commit that SQLite
// refuses is logged naming the file, its sets stay in memory and are retried, and the store
// raises a CannotSave notice (disk full, read-only, ...) when saving starts failing and
// SavingAgain when it works again.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/buffered_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore final : public BufferedStore {
 public:
  enum class Failure {
    None,
    Damaged,     // not a SQLite database, fails the integrity check, not a save store, or a
                 // layout this build does not know
    CannotOpen,  // the file cannot be opened or written (missing folder, permissions, ...)
    CannotRead,  // the disk failed a read, or a FIFO, folder or device stands where a file should:
                 // not the file's own content, so never damage
  };

  struct OpenResult {
    std::unique_ptr<SqliteStore> store;  // set exactly when failure is None
    Failure failure = Failure::None;
    std::string error;  // one line naming the file and the reason
    // With CannotOpen: what the player is told (the disk is full, the folder read-only, ...).
    StoreNotice notice = StoreNotice::CannotSave;
  };

  enum class Access {
    ReadWrite,
    // A copy in memory of what SQLite would read (the file with its log's commits), made
    // without writing anything, not even the shared-memory file: what a full disk or a
    // read-only folder still lets the game read. Its sets stay in memory.
    ReadOnly,
    // The same, and at each checkpoint it tries to open the file for writing; once it can, and
    // the file still holds what was read, the sets kept in memory are written to it.
    CopyUntilWritable,
  };

  // The log length (pages of the file's page size) past which the store asks for a checkpoint.
  static constexpr int kLogPagesBeforeCheckpoint = 1000;

  // Opens an existing store file, or creates a missing one (laid out under a temporary name and
  // renamed into place, so "save.db" is never a half-made file). A read-only store reads the
  // saved game and keeps every set in memory. Never throws.
  static OpenResult Open(const std::filesystem::path& file, Access access = Access::ReadWrite);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::filesystem::path& File() const { return file_; }
  bool readOnly() const { return readOnly_; }
  // SQLite's quick integrity check; false (with a logged error) when the file is damaged.
  bool CheckIntegrity() const;

 private:
  bool Write(const Values& changes, std::string& refusal) override;
  std::string Where() const override;
  void FoldLog() override;
  void SyncLog() override;
  bool LogLong() const override;
  StoreNotice RefusalNotice() const override { return refusalNotice_; }
  bool Reconnect() override;

  enum class Type { Int = 0, Float = 1, String = 2 };

  SqliteStore(sqlite3* db, std::filesystem::path file, bool readOnly);
  static OpenResult OpenCopy(const std::filesystem::path& file, const std::filesystem::path& absolute, Access access);
  // The checks every open makes once SQLite reads the file, then the rows; owns `db` from here.
  static std::unique_ptr<SqliteStore> Adopt(sqlite3* db, const std::filesystem::path& file, bool readOnly,
                                            OpenResult& result);
  bool Prepare(std::string& error);
  int Load(std::string& error);  // holds every row; SQLite's result code
  bool Step(sqlite3_stmt* stmt, std::string& error);  // runs a statement that answers no rows
  void NoteRefusal();  // what the player is told about the write that just failed
  void StartLog();  // writes the log's first commit, so that no frame's commit has to
  static int OnLogWritten(void* self, sqlite3* db, const char* name, int pages);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  bool readOnly_ = false;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* set_ = nullptr;  // the upsert of one row
  sqlite3_stmt* commit_ = nullptr;
  bool retryFile_ = false;  // a CopyUntilWritable copy not yet back on the file
  StoreNotice refusalNotice_ = StoreNotice::CannotSave;
  int logPages_ = 0;  // pages in the log after the last commit (0 once a checkpoint folded it)
};

}  // namespace eng
