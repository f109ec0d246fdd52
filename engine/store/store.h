#pragma once
// The key-value store: string keys to 32-bit int, 32-bit float or string values.
// A get answers the default when the key is missing or holds another type, and always sees the
// sets made before it, committed or not.
//
// Transactions (every backend implements them; MemoryStore, in memory_store.h, keeps its
// batches in memory, as a store that loses everything when the process ends anyway):
// - The engine opens one transaction per frame and commits it at the end of the frame, so the
//   sets of one frame (a purchase's coins, counter, tier and board) land whole or not at all.
// - A set with no transaction open is committed on its own at once (tools, tests, the runner's
//   "set" between frames): it persists without anyone calling Commit.
// - A commit that fails (disk full, read-only file) keeps its sets in memory, where gets still
//   see them, and the next commit or checkpoint retries them; the store raises CannotSave once.
// - A commit writes, it never waits for the disk: once it returns an app crash keeps it.
// - Right after every frame the engine calls AfterFrame: a durable commit (a won level) that
//   landed is synced to disk, and a log grown long is checkpointed.
// - Checkpoint folds the log into the main file and syncs it to disk: after a frame that
//   loaded a scene or quit, at pauses, and before the first frame; never inside a frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class StoreType { Int, Float, String };

// What the player has to be told about the saved game; the game shows each one on screen.
enum class StoreNotice {
  DamagedCopyKept,      // the saved game could not be read (in full); the damaged files were kept aside
  CannotSave,           // progress cannot be saved right now, for a reason not known more closely
  CannotSaveDiskFull,   // ... because the disk is full (or the file may grow no further)
  CannotSaveReadOnly,   // ... because the folder or the file is read-only
  CannotSaveStorageFull,     // ... because the browser's storage for the site is full
  CannotSaveStorageBlocked,  // ... because the browser keeps the site from storing anything
  CannotRead,           // the saved game cannot be read right now (a disk error); it is left as it is
  SavingAgain,          // saving works again after one of the above
};

class Store {
 public:
  virtual ~Store() = default;

  virtual int GetInt(std::string_view key, int def = 0) const = 0;
  virtual float GetFloat(std::string_view key, float def = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::vector<std::string> Keys() const = 0;  // every key, sorted
  virtual std::optional<StoreType> TypeOf(std::string_view key) const = 0;  // none when missing

  // --- transactions (see the top of this file) ---
  virtual void BeginTransaction() {}       // nested Begin/Commit pairs join the outermost one
  virtual bool CommitTransaction() { return true; }  // false while sets are still waiting to land
  // This transaction's commit is to reach the disk (a won level): once it has landed, the next
  // AfterFrame syncs it.
  virtual void MakeCommitDurable() {}
  virtual void AfterFrame() {}  // between frames: the durable commit's sync, a long log's checkpoint
  virtual void Checkpoint() {}

  // --- notices for the player, raised by the backend or by whoever opened it ---
  void Notify(StoreNotice notice);
  const std::vector<StoreNotice>& notices() const { return notices_; }  // all raised, oldest first

 private:
  std::vector<StoreNotice> notices_;
};

// "damaged_copy_kept", "cannot_save", "cannot_save_disk_full", "cannot_save_read_only",
// "cannot_read", "saving_again"
const char* NoticeName(StoreNotice notice);

// Opens a transaction for its scope (code that writes outside a frame, e.g. a scene build).
class StoreTransaction {
 public:
  explicit StoreTransaction(Store& store) : store_(store) { store_.BeginTransaction(); }
  ~StoreTransaction() { store_.CommitTransaction(); }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

 private:
  Store& store_;
};

}  // namespace eng
