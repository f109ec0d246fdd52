#pragma once
// The browser's save store: the key-value store over the page's own string storage
// (localStorage in the browser build, platform/web/local_storage.h), one storage item per key
// under a prefix.
//
// Transactions as in buffered_store.h: a commit writes the waiting sets to the storage in one
// call. The storage has no transactions of its own, so a commit the storage refuses part way
// (quota, storage switched off) puts back the items it had already written: the storage keeps
// the last whole commit, and the refusal names the key. A commit the storage takes is as
// durable as the browser makes it: a durable commit adds nothing.
//
// Item text: "i" + decimal for an int, "f" + the float's 32 bits as 8 hex digits (every float,
// NaN and -0 included, comes back bit for bit), "s" + the text for a string that is valid
// UTF-8 without NUL, "b" + hex bytes for any other string (the storage holds text only).
// A key that is not such clean text, or that starts with '#', is kept as "#" + its hex bytes.
//
// The store marks the storage as its own with one item, prefix + "#mark", written with its
// first commit. A storage cleared from outside while the store is open (the player clearing the
// site's data) has lost the mark: from then on every commit is refused, so the next load is a
// clean first launch rather than this session's later changes over nothing.
//
// The items are read once when the store is made (every get is answered from memory). A damaged item (unknown tag, bad number)
// reads as missing, so every get answers its default; it is named in a warning and left where
// it is until a commit of that key lands.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/install_secret.h"
#include "engine/store/buffered_store.h"

namespace eng {

// A flat string-to-string storage (the browser's localStorage, or a map in tests).
class StringStorage {
 public:
  // One item's new text, or none to remove the item.
  struct Change {
    std::string key;
    std::optional<std::string> value;
  };

  virtual ~StringStorage() = default;
  virtual std::optional<std::string> Get(std::string_view key) const = 0;
  // Makes the changes in order, in one call into the storage, stopping at the first one it
  // refuses (full, switched off); answers how many were made. A removal is never refused.
  virtual std::size_t Apply(const std::vector<Change>& changes) = 0;
  virtual std::vector<std::string> Keys() const = 0;  // every item's key
  // Why the storage refuses writes right now, as the player is told it (full, blocked).
  virtual StoreNotice WhyRefused() const { return StoreNotice::CannotSave; }

  bool Set(std::string_view key, std::string_view value);  // one item; false when refused
};

class WebStorageStore final : public BufferedStore {
 public:
  WebStorageStore(std::unique_ptr<StringStorage> storage, std::string prefix);
  ~WebStorageStore() override;  // a last try for sets still waiting

  // The item text for a value and back (nothing when the text is damaged).
  static std::string Encode(const Value& value);
  static std::optional<Value> Decode(std::string_view text);
  // The storage key of a store key under `prefix`, and back (nothing when it is not one of ours).
  static std::string ItemKey(std::string_view prefix, std::string_view key);
  static std::optional<std::string> StoreKey(std::string_view prefix, std::string_view itemKey);

 private:
  bool Write(const Values& changes, std::string& refusal) override;
  std::string Where() const override;
  StoreNotice RefusalNotice() const override;

  std::unique_ptr<StringStorage> storage_;
  std::string prefix_;
  std::string mark_;      // the item that says the storage holds this store's items
  bool marked_ = false;   // the mark was there when opened or has been written since
  bool cleared_ = false;  // the mark went missing: cleared from outside, nothing more is written
  // Damaged items' texts as found, put back as they were when a refused commit is undone.
  std::map<std::string, std::string, std::less<>> damaged_;
};

// The per-install secret kept in the storage under `key` as 64 hex digits: made from the
// system's entropy source (crypto.getRandomValues in the browser) when missing; a damaged one
// is replaced with a warning; when it cannot be written the secret serves this session only.
InstallSecret LoadOrCreateStoredSecret(StringStorage& storage, std::string_view key);

}  // namespace eng
