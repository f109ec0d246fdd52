#pragma once
// The browser's localStorage as a shared map, for the browser store's tests: `quota` plays the
// browser's (the most characters of keys and texts it holds; a removal always goes through)
// and `applyCalls` counts the calls into the storage.
#include <limits>
#include <map>
#include <string>

#include "engine/store/web_storage_store.h"

namespace eng::testing {

struct Items {
  std::map<std::string, std::string, std::less<>> map;
  std::size_t quota = std::numeric_limits<std::size_t>::max();
  int applyCalls = 0;

  std::size_t Used() const {
    std::size_t n = 0;
    for (const auto& [k, v] : map) n += k.size() + v.size();
    return n;
  }
};

class MapStorage final : public StringStorage {
 public:
  explicit MapStorage(Items& items) : items_(items) {}
  std::optional<std::string> Get(std::string_view key) const override {
    auto it = items_.map.find(key);
    if (it == items_.map.end()) return std::nullopt;
    return it->second;
  }
  std::size_t Apply(const std::vector<Change>& changes) override {
    ++items_.applyCalls;
    std::size_t made = 0;
    for (const Change& c : changes) {
      if (!c.value) {
        items_.map.erase(c.key);
      } else {
        auto it = items_.map.find(c.key);
        const std::size_t replaced = it == items_.map.end() ? 0 : c.key.size() + it->second.size();
        if (items_.Used() - replaced + c.key.size() + c.value->size() > items_.quota) break;
        items_.map[c.key] = *c.value;
      }
      ++made;
    }
    return made;
  }
  // Only its quota refuses, as a full browser storage does.
  StoreNotice WhyRefused() const override { return StoreNotice::CannotSaveStorageFull; }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    for (const auto& [k, v] : items_.map) keys.push_back(k);
    return keys;
  }

 private:
  Items& items_;
};

}  // namespace eng::testing
