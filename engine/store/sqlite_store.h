#pragma once
// The native save store: one SQLite file in write-ahead-log mode, one row per key.
//
// Table `entries(key TEXT PRIMARY KEY, type INTEGER, value)`: type 0 = int (value INTEGER),
// 1 = float (value INTEGER holding the float's 32 bit pattern, so every float, NaN and -0
// included, comes back bit for bit), 2 = string (value TEXT, any bytes).
//
// Sets wait in memory until their transaction commits (see store.h); a commit writes them all
// in one SQLite transaction. What survives what:
// - An app crash or SIGKILL loses nothing committed: a commit is in the OS once it returns
//   (appended to the log with write()), and the log's checksums keep the file sound. It loses
//   the sets of the frame in flight, whole.
// - A power cut or OS crash can lose every commit since the last checkpoint (synchronous=NORMAL
//   syncs the log only at checkpoints), back to a consistent earlier state, except a commit made
//   durable (MakeCommitDurable: a won level), which syncs the log before it returns.
// Checkpoints run when asked (scene loads, pauses, quit); SQLite's own automatic checkpoint is
// only a safety valve for a session that never loads a scene (8192 log pages).
//
// Errors never throw into the game: Open reports failure in its result; a commit that SQLite
// refuses is logged naming the file, its sets stay in memory and are retried, and the store
// raises StoreNotice::CannotSave when saving starts failing.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore final : public Store {
 public:
  enum class Failure {
    None,
    Damaged,     // not a SQLite database, fails the integrity check, not a save store, or a
                 // layout this build does not know
    CannotOpen,  // the file cannot be opened or written (missing folder, permissions, ...)
  };

  struct OpenResult {
    std::unique_ptr<SqliteStore> store;  // set exactly when failure is None
    Failure failure = Failure::None;
    std::string error;  // one line naming the file and the reason
  };

  enum class Access { ReadWrite, ReadOnly };

  // Opens an existing store file, or creates a missing one (laid out under a temporary name and
  // renamed into place, so "save.db" is never a half-made file). A read-only store reads the
  // saved game and keeps every set in memory. Never throws.
  static OpenResult Open(const std::filesystem::path& file, Access access = Access::ReadWrite);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(std::string_view key, int def = 0) const override;
  float GetFloat(std::string_view key, float def = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view def = {}) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  std::optional<StoreType> TypeOf(std::string_view key) const override;

  void BeginTransaction() override;
  bool CommitTransaction() override;
  void MakeCommitDurable() override;
  void Checkpoint() override;

  const std::filesystem::path& File() const { return file_; }
  bool readOnly() const { return readOnly_; }
  bool failing() const { return failing_; }  // the last commit did not reach the file
  // SQLite's quick integrity check; false (with a logged error) when the file is damaged.
  bool CheckIntegrity() const;

 private:
  enum class Type { Int = 0, Float = 1, String = 2 };
  using Value = std::variant<std::int32_t, float, std::string>;

  SqliteStore(sqlite3* db, std::filesystem::path file, bool readOnly);
  bool Prepare(std::string& error);
  void Set(std::string_view key, Value value);
  const Value* Pending(std::string_view key) const;
  // Runs the lookup; the stored type number when the key is there (the row is left on get_).
  std::optional<int> Lookup(std::string_view key) const;
  // Writes every pending set in one transaction; true when they all landed.
  bool WritePending();
  bool Exec(const char* sql, std::string& error);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  bool readOnly_ = false;
  // Kept for the store's life: a set is then one bind + step, no SQL parsing.
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;

  std::map<std::string, Value, std::less<>> pending_;  // sets not yet on disk, newest value per key
  int depth_ = 0;              // open transactions (nested ones join the outermost)
  bool durable_ = false;       // sync the log at the next commit
  bool failing_ = false;       // the last attempt failed; CannotSave has been raised
  bool newSinceFailure_ = false;  // sets arrived since the last failed attempt
};

}  // namespace eng
