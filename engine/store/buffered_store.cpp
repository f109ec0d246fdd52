#include "engine/store/buffered_store.h"

#include <algorithm>

#include "engine/log/log.h"

namespace eng {

const BufferedStore::Value* BufferedStore::Find(std::string_view key) const {
  if (auto it = pending_.find(key); it != pending_.end()) return &it->second;
  if (auto it = held_.find(key); it != held_.end()) return &it->second;
  return nullptr;
}

int BufferedStore::GetInt(std::string_view key, int def) const {
  const Value* v = Find(key);
  const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
  return i ? *i : def;
}

float BufferedStore::GetFloat(std::string_view key, float def) const {
  const Value* v = Find(key);
  const auto* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string BufferedStore::GetString(std::string_view key, std::string_view def) const {
  const Value* v = Find(key);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

bool BufferedStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<StoreType> BufferedStore::TypeOf(std::string_view key) const {
  const Value* v = Find(key);
  if (!v) return std::nullopt;
  return StoreType(v->index());  // the variant lists the types in StoreType's order
}

std::vector<std::string> BufferedStore::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [k, v] : held_) keys.push_back(k);
  for (const auto& [k, v] : pending_)
    if (held_.find(k) == held_.end()) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

void BufferedStore::Hold(std::string key, Value value) { held_.insert_or_assign(std::move(key), std::move(value)); }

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

void BufferedStore::AfterFrame() {
  if (depth_ > 0) return;  // never inside a frame
  if (LogLong()) {
    Checkpoint();  // syncs everything, the durable commit included
    return;
  }
  if (syncDue_) SyncLog();
  syncDue_ = false;
}

void BufferedStore::Checkpoint() {
  if (depth_ > 0) return;  // never inside a frame
  // A backend that has just become writable takes a write even with nothing waiting, so that
  // the player hears saving works again.
  const bool back = failing_ && Reconnect();
  if (!pending_.empty() || back) WritePending();
  syncDue_ = false;
  FoldLog();
}

void BufferedStore::ReportCannotSave(const std::string& why, StoreNotice notice) {
  if (failing_) return;
  LogError(why);
  Notify(notice);
  failing_ = true;
}

void BufferedStore::WriteBeforeClosing() {
  depth_ = 0;
  if (!pending_.empty()) WritePending();
}

bool BufferedStore::WritePending() {
  newSinceFailure_ = false;
  std::string refusal;
  if (Write(pending_, refusal)) {
    for (auto& [key, value] : pending_) held_.insert_or_assign(key, std::move(value));
    pending_.clear();
    if (durable_) syncDue_ = true;
    durable_ = false;
    if (failing_) {
      LogInfo(Where() + ": saving again");
      Notify(StoreNotice::SavingAgain);
    }
    failing_ = false;
    return true;
  }
  // The sets stay in memory (gets keep seeing them) and are tried again; the player is told
  // once per run of refusals.
  if (!failing_) {
    LogError(refusal + "; keeping " + std::to_string(pending_.size()) + " changes in memory and trying again");
    Notify(RefusalNotice());
  }
  failing_ = true;
  return false;
}

}  // namespace eng
