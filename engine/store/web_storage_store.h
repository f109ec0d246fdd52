#pragma once
// The browser's save store: the key-value store over the page's own string storage
// (localStorage in the browser build, platform/web/local_storage.h), one storage item per key
// under a prefix, every set written through at once so a reload or a closed tab keeps it.
//
// Item text: "i" + decimal for an int, "f" + the float's 32 bits as 8 hex digits (every float,
// NaN and -0 included, comes back bit for bit), "s" + the text for a string that is valid
// UTF-8 without NUL, "b" + hex bytes for any other string (the storage holds text only).
// A key that is not such clean text, or that starts with '#', is kept as "#" + its hex bytes.
//
// The items are read once when the store is made. A damaged item (unknown tag, bad number)
// reads as missing, so every get answers its default; it is named in a warning and left where
// it is until the game writes that key again. A set the storage refuses (quota, storage
// switched off) is logged as an error naming the key; the value still holds for this session.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/install_secret.h"
#include "engine/store/store.h"

namespace eng {

// A flat string-to-string storage (the browser's localStorage, or a map in tests).
class StringStorage {
 public:
  virtual ~StringStorage() = default;
  virtual std::optional<std::string> Get(std::string_view key) const = 0;
  virtual bool Set(std::string_view key, std::string_view value) = 0;  // false when refused
  virtual std::vector<std::string> Keys() const = 0;                   // every item's key
};

class WebStorageStore final : public Store {
 public:
  WebStorageStore(std::unique_ptr<StringStorage> storage, std::string prefix);

  int GetInt(std::string_view key, int def = 0) const override;
  float GetFloat(std::string_view key, float def = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view def = {}) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  std::optional<StoreType> TypeOf(std::string_view key) const override;

  // The item text for a value and back (nothing when the text is damaged).
  using Value = std::variant<std::int32_t, float, std::string>;
  static std::string Encode(const Value& value);
  static std::optional<Value> Decode(std::string_view text);
  // The storage key of a store key under `prefix`, and back (nothing when it is not one of ours).
  static std::string ItemKey(std::string_view prefix, std::string_view key);
  static std::optional<std::string> StoreKey(std::string_view prefix, std::string_view itemKey);

 private:
  void Write(std::string_view key, Value value);

  std::unique_ptr<StringStorage> storage_;
  std::string prefix_;
  std::map<std::string, Value, std::less<>> values_;  // what the storage holds, read once
};

// The per-install secret kept in the storage under `key` as 64 hex digits: made from the
// system's entropy source (crypto.getRandomValues in the browser) when missing; a damaged one
// is replaced with a warning; when it cannot be written the secret serves this session only.
InstallSecret LoadOrCreateStoredSecret(StringStorage& storage, std::string_view key);

}  // namespace eng
