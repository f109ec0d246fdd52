#include "engine/store/buffered_store.h"

#include "engine/log/log.h"

namespace eng {

void BufferedStore::Set(std::string_view key, Value value) {
  auto it = pending_.find(key);
  if (it == pending_.end())
    pending_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  newSinceFailure_ = true;
  if (depth_ == 0) WritePending();  // no transaction open: the set lands on its own
}

void BufferedStore::SetInt(std::string_view key, int value) { Set(key, std::int32_t(value)); }
void BufferedStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void BufferedStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

const BufferedStore::Value* BufferedStore::FindPending(std::string_view key) const {
  auto it = pending_.find(key);
  return it == pending_.end() ? nullptr : &it->second;
}

void BufferedStore::BeginTransaction() { ++depth_; }

bool BufferedStore::CommitTransaction() {
  if (depth_ > 0) --depth_;
  if (depth_ > 0) return true;  // the outermost commit writes
  if (pending_.empty()) return true;
  // After a refusal only new sets (or a checkpoint) try again, not every frame.
  if (failing_ && !newSinceFailure_) return false;
  return WritePending();
}

void BufferedStore::MakeCommitDurable() { durable_ = true; }

bool BufferedStore::CheckpointDue() const { return syncDue_; }

void BufferedStore::Checkpoint() {
  if (depth_ > 0) return;  // never inside a frame
  if (!pending_.empty()) WritePending();
  syncDue_ = false;
  FoldLog();
}

void BufferedStore::WriteBeforeClosing() {
  depth_ = 0;
  if (!pending_.empty()) WritePending();
}

bool BufferedStore::WritePending() {
  newSinceFailure_ = false;
  std::string refusal;
  if (Write(pending_, refusal)) {
    pending_.clear();
    if (durable_) syncDue_ = true;
    durable_ = false;
    if (failing_) LogInfo(Where() + ": saving again");
    failing_ = false;
    return true;
  }
  // The sets stay in memory (gets keep seeing them) and are tried again; the player is told
  // once per run of refusals.
  if (!failing_) {
    LogError(refusal + "; keeping " + std::to_string(pending_.size()) + " changes in memory and trying again");
    Notify(StoreNotice::CannotSave);
  }
  failing_ = true;
  return false;
}

}  // namespace eng
