#include "platform/web/local_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace {

// Strings cross as UTF-8 pointers; an answer is malloc'd on the C side of the heap and freed
// here. Any exception (storage blocked, quota) is an absent answer or a refused write.
// 0: no storage, 1: it reads but refuses a new item, 2: it reads and writes.
EM_JS(int, shavings_storage_probe, (), {
  try {
    window.localStorage.getItem("shavings/probe");
  } catch (e) {
    return 0;
  }
  try {
    const probe = "shavings/probe";
    window.localStorage.setItem(probe, "1");
    window.localStorage.removeItem(probe);
    return 2;
  } catch (e) {
    return 1;
  }
});

EM_JS(char*, shavings_storage_get, (const char* key, int keyLength), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(key, keyLength));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
  } catch (e) {
    return 0;
  }
});

// The changes come as one JSON array of [key, text] pairs (text null: remove the item) and are
// made in order until one is refused; the answer is how many were made.
EM_JS(int, shavings_storage_apply, (const char* changes), {
  const list = JSON.parse(UTF8ToString(changes));
  let made = 0;
  try {
    // An index loop: Emscripten's JS optimiser does not know destructuring in for-of.
    for (; made < list.length; ++made) {
      const change = list[made];
      if (change[1] === null)
        window.localStorage.removeItem(change[0]);
      else
        window.localStorage.setItem(change[0], change[1]);
    }
  } catch (e) {
  }
  return made;
});

EM_JS(char*, shavings_storage_keys, (), {
  try {
    const keys = [];
    for (let i = 0; i < window.localStorage.length; ++i) keys.push(window.localStorage.key(i));
    const text = JSON.stringify(keys);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  } catch (e) {
    return 0;
  }
});

std::optional<std::string> TakeString(char* text) {
  if (!text) return std::nullopt;
  std::string s(text);
  std::free(text);
  return s;
}

}  // namespace

namespace platform {

LocalStorage::Access LocalStorage::Probe() {
  switch (shavings_storage_probe()) {
    case 2: return Access::ReadWrite;
    case 1: return Access::ReadOnly;
    default: return Access::None;
  }
}

std::optional<std::string> LocalStorage::Get(std::string_view key) const {
  return TakeString(shavings_storage_get(key.data(), int(key.size())));
}

std::size_t LocalStorage::Apply(const std::vector<Change>& changes) {
  if (changes.empty()) return 0;
  // Keys and texts are clean UTF-8 (the store writes others as hex), so JSON carries them as
  // they are.
  nlohmann::json list = nlohmann::json::array();
  for (const Change& c : changes)
    list.push_back(nlohmann::json::array({c.key, c.value ? nlohmann::json(*c.value) : nlohmann::json(nullptr)}));
  const std::string text = list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return std::size_t(shavings_storage_apply(text.c_str()));
}

eng::StoreNotice LocalStorage::WhyRefused() const {
  return Probe() == Access::None ? eng::StoreNotice::CannotSaveStorageBlocked : eng::StoreNotice::CannotSaveStorageFull;
}

std::vector<std::string> LocalStorage::Keys() const {
  std::vector<std::string> keys;
  const std::optional<std::string> text = TakeString(shavings_storage_keys());
  if (!text) return keys;
  // A key the page's other scripts made with lone surrogates is not ours and is skipped.
  const nlohmann::json list = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) return keys;
  for (const nlohmann::json& k : list)
    if (k.is_string()) keys.push_back(k.get<std::string>());
  return keys;
}

}  // namespace platform
