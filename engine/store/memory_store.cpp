#include "engine/store/store.h"

#include <algorithm>

namespace eng {

void Store::Notify(StoreNotice notice) { notices_.push_back(notice); }

const char* NoticeName(StoreNotice notice) {
  return notice == StoreNotice::DamagedCopyKept ? "damaged_copy_kept" : "cannot_save";
}

int MemoryStore::GetInt(std::string_view key, int def) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
  return def;
}

float MemoryStore::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return def;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::string(def);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}

void MemoryStore::SetInt(std::string_view key, int value) { values_[std::string(key)] = std::int32_t(value); }
void MemoryStore::SetFloat(std::string_view key, float value) { values_[std::string(key)] = value; }
void MemoryStore::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}
bool MemoryStore::HasKey(std::string_view key) const { return values_.count(std::string(key)) > 0; }

std::optional<StoreType> MemoryStore::TypeOf(std::string_view key) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::nullopt;
  if (std::holds_alternative<std::int32_t>(it->second)) return StoreType::Int;
  if (std::holds_alternative<float>(it->second)) return StoreType::Float;
  return StoreType::String;
}

std::vector<std::string> MemoryStore::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [k, v] : values_) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace eng
