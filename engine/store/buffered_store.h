#pragma once
// The transaction rules of store.h for a backend that writes a batch of changes in one go (the
// SQLite file, the browser's storage). The backend answers what it holds and writes a batch;
// this class keeps what waits:
// - sets wait in memory, the newest value per key, until the outermost transaction commits;
//   a set with no transaction open is written at once;
// - a batch the backend refuses stays in memory (FindPending sees it) and is tried again at the
//   next commit that brings new sets, or at a checkpoint; the refusal is logged and CannotSave
//   raised once per run of refusals;
// - a durable commit (a won level) is written like any other; once it has landed the store asks
//   for a checkpoint (CheckpointDue), which the engine runs right after the frame.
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
  using Changes = std::map<std::string, Value, std::less<>>;      // newest value per key

  void SetInt(std::string_view key, int value) final;
  void SetFloat(std::string_view key, float value) final;
  void SetString(std::string_view key, std::string_view value) final;

  void BeginTransaction() final;
  bool CommitTransaction() final;
  void MakeCommitDurable() final;
  bool CheckpointDue() const override;
  // Tries the waiting sets again, then folds the backend's log (FoldLog). Never inside a
  // transaction.
  void Checkpoint() final;

  bool failing() const { return failing_; }  // the last write did not land

 protected:
  // Writes `changes` whole or not at all; on success it may move the values out (they are
  // dropped after). On refusal it leaves `changes` as they were and sets `refusal` to a line
  // naming the store and what was refused.
  virtual bool Write(Changes& changes, std::string& refusal) = 0;
  virtual std::string Where() const = 0;  // the store as log lines name it
  virtual void FoldLog() {}               // a checkpoint's own work after the sets landed

  const Value* FindPending(std::string_view key) const;
  const Changes& pending() const { return pending_; }
  // A backend's destructor calls this: a last try for sets still waiting.
  void WriteBeforeClosing();

 private:
  void Set(std::string_view key, Value value);
  bool WritePending();  // true when every waiting set landed

  Changes pending_;               // sets not yet written
  int depth_ = 0;                 // open transactions (nested ones join the outermost)
  bool durable_ = false;          // the next commit to land asks for a checkpoint
  bool syncDue_ = false;          // a durable commit landed; its checkpoint has not run yet
  bool failing_ = false;          // the last write was refused; CannotSave has been raised
  bool newSinceFailure_ = false;  // sets arrived since the last refused write
};

}  // namespace eng
