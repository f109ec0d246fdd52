#pragma once
// The store rules of store.h for a backend that is read once when opened and then written a
// batch of changes at a time (the SQLite file, the browser's storage). The backend loads what
// it holds (Hold) and writes batches (Write); this class answers every get from memory, so no
// get ever waits for the disk, and keeps what waits:
// - sets wait in memory, the newest value per key, until the outermost transaction commits;
//   a set with no transaction open is written at once;
// - a batch the backend refuses stays in memory (gets see it) and is tried again at the next
//   commit that brings new sets, or at a checkpoint; the refusal is logged and the backend's
//   notice for it (RefusalNotice) raised once per run of refusals, SavingAgain once it lands;
// - a durable commit (a won level) is written like any other; once it has landed, AfterFrame
//   (right after the frame) has the backend sync it (SyncLog).
// The backend is the only writer of what it holds while the store is open.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/store.h"

namespace eng {

class BufferedStore : public Store {
 public:
  using Value = std::variant<std::int32_t, float, std::string>;  // in StoreType's order
  using Values = std::map<std::string, Value, std::less<>>;       // one value per key

  int GetInt(std::string_view key, int def = 0) const final;
  float GetFloat(std::string_view key, float def = 0.0f) const final;
  std::string GetString(std::string_view key, std::string_view def = {}) const final;
  void SetInt(std::string_view key, int value) final;
  void SetFloat(std::string_view key, float value) final;
  void SetString(std::string_view key, std::string_view value) final;
  bool HasKey(std::string_view key) const final;
  std::vector<std::string> Keys() const final;
  std::optional<StoreType> TypeOf(std::string_view key) const final;

  void BeginTransaction() final;
  bool CommitTransaction() final;
  void MakeCommitDurable() final;
  // Checkpoints when the backend's log is long (LogLong), else syncs a durable commit that
  // landed. Never inside a transaction.
  void AfterFrame() final;
  // Tries the waiting sets again, then folds the backend's log (FoldLog). Never inside a
  // transaction.
  void Checkpoint() final;

  bool failing() const { return failing_; }  // the last write did not land
  // The backend is known not to take writes right now (a full browser storage, a save file that
  // cannot be written, found when opened): logged and `notice` raised now, as a refused write
  // would; the next writes are tried as usual, and "saving again" logged and SavingAgain raised
  // when one lands.
  void ReportCannotSave(const std::string& why, StoreNotice notice = StoreNotice::CannotSave);

 protected:
  // Writes `changes` whole or not at all. On refusal it sets `refusal` to a line naming the
  // store and what was refused; what the backend holds is then as it was.
  virtual bool Write(const Values& changes, std::string& refusal) = 0;
  virtual std::string Where() const = 0;  // the store as log lines name it
  virtual void FoldLog() {}               // a checkpoint's own work after the sets landed
  virtual void SyncLog() {}               // makes every landed commit survive a power cut
  virtual bool LogLong() const { return false; }  // the log asks for a checkpoint
  // Why the last write was refused, as the player is told it.
  virtual StoreNotice RefusalNotice() const { return StoreNotice::CannotSave; }
  // At a checkpoint while writes are refused: a chance for the backend to become writable;
  // true when it just did.
  virtual bool Reconnect() { return false; }

  void Hold(std::string key, Value value);  // what the backend held when opened
  const Values& held() const { return held_; }
  // A backend's destructor calls this: a last try for sets still waiting.
  void WriteBeforeClosing();

 private:
  const Value* Find(std::string_view key) const;  // waiting first, then held
  void Set(std::string_view key, Value value);
  bool WritePending();  // true when every waiting set landed

  Values held_;                   // what the backend holds
  Values pending_;                // sets not yet written
  int depth_ = 0;                 // open transactions (nested ones join the outermost)
  bool durable_ = false;          // the next commit to land is to be synced
  bool syncDue_ = false;          // a durable commit landed and is not synced yet
  bool failing_ = false;          // the last write was refused; CannotSave has been raised
  bool newSinceFailure_ = false;  // sets arrived since the last refused write
};

}  // namespace eng
