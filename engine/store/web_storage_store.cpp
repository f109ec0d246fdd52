/*
 * Keeps a store's values as text items in a string-to-string storage, each under a prefixed key,
 * and keeps an install secret there too. The constructor decodes the items under its prefix into
 * the values held in memory. Write encodes a batch of pending sets, applies it in one call and
 * puts the earlier texts back when only part of it landed. A mark item written with the first
 * commit lets later writes notice that the storage was cleared from outside, after which they are
 * refused.
 */
#include "engine/store/web_storage_store.h"

#include <charconv>
#include <iterator>
#include <cstring>

#include "engine/base/quoted.h"
#include "engine/log/log.h"
#include "engine/store/hmac_sha256.h"

namespace eng {

namespace {

// Valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) and no NUL: text the
// browser's storage keeps byte for byte.
bool CleanText(std::string_view s) {
  // The lead byte gives the number of continuation bytes and the lowest code point that length may
  // carry; a smaller result is an overlong form. C0 80 decodes to 0, below 0x80, so it is
  // rejected.
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    unsigned lowest = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      lowest = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      lowest = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      lowest = 0x10000;
    } else {
      return false;
    }
    if (i + std::size_t(extra) >= s.size()) return false;  // cut short
    // The shift keeps just the lead byte's payload bits: mask 0x1F, 0x0F or 0x07 for one, two or
    // three continuation bytes.
    unsigned code = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + std::size_t(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += std::size_t(extra) + 1;
  }
  return true;
}

std::string Hex(std::string_view bytes) {
  return ToHex({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned byte = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
    // The end check rejects a pair whose second character is no hex digit, such as "1g", where
    // parsing stops early without an error.
    if (ec != std::errc() || end != hex.data() + i + 2) return std::nullopt;
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

}  // namespace

// The first letter names the type, so Decode needs nothing else to choose the parser. A string
// that is not clean text is stored as hex behind "b", at two characters a byte.
std::string WebStorageStore::Encode(const Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return "i" + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, f, sizeof bits);
    char text[9];
    const auto [end, ec] = std::to_chars(text, text + 8, bits, 16);
    (void)ec;  // 8 hex digits always fit
    const std::size_t n = std::size_t(end - text);
    // Decode insists on eight digits, so short ones are padded: 0.0f gives "0" and becomes
    // "f00000000", while 1.0f is "f3f800000".
    return "f" + std::string(8 - n, '0') + std::string(text, n);
  }
  const std::string& s = std::get<std::string>(value);
  return CleanText(s) ? "s" + s : "b" + Hex(s);
}

std::optional<WebStorageStore::Value> WebStorageStore::Decode(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string_view body = text.substr(1);
  switch (text[0]) {
    case 'i': {
      std::int32_t v = 0;
      const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
      // Trailing characters make the whole value damaged, so "i12x" does not read as 12.
      if (body.empty() || ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
      return Value{v};
    }
    case 'f': {
      std::uint32_t bits = 0;
      const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), bits, 16);
      if (body.size() != 8 || ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
      float f = 0;
      std::memcpy(&f, &bits, sizeof f);
      return Value{f};
    }
    case 's': return Value{std::string(body)};
    case 'b': {
      auto bytes = FromHex(body);
      if (!bytes) return std::nullopt;
      return Value{std::move(*bytes)};
    }
    default: return std::nullopt;
  }
}

// "#" after the prefix announces a key in hex, so a clean key that itself starts with "#" must be
// escaped too: "#a" becomes "#2361". StoreKey reverses this.
std::string WebStorageStore::ItemKey(std::string_view prefix, std::string_view key) {
  if (CleanText(key) && (key.empty() || key[0] != '#')) return std::string(prefix) + std::string(key);
  return std::string(prefix) + "#" + Hex(key);
}

std::optional<std::string> WebStorageStore::StoreKey(std::string_view prefix, std::string_view itemKey) {
  if (itemKey.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view rest = itemKey.substr(prefix.size());
  if (!rest.empty() && rest[0] == '#') return FromHex(rest.substr(1));
  return std::string(rest);
}

bool StringStorage::Set(std::string_view key, std::string_view value) {
  return Apply({{std::string(key), std::string(value)}}) == 1;
}

// The mark's item key can clash with no stored key, because "mark" is not hex; for the same reason
// StoreKey answers nothing for it and the loop skips it.
WebStorageStore::WebStorageStore(std::unique_ptr<StringStorage> storage, std::string prefix)
    : storage_(std::move(storage)), prefix_(std::move(prefix)), mark_(prefix_ + "#mark") {
  marked_ = storage_->Get(mark_).has_value();
  for (const std::string& item : storage_->Keys()) {
    const std::optional<std::string> key = StoreKey(prefix_, item);
    if (!key) continue;
    const std::optional<std::string> text = storage_->Get(item);
    std::optional<Value> value = text ? Decode(*text) : std::nullopt;
    if (!value) {
      LogWarning("Saved value " + Quoted(*key) + " in the browser's storage is damaged; it reads as its default");
      // The undecodable text is kept so that Write can put it back if a commit that overwrote it
      // has to be undone.
      if (text) damaged_[*key] = *text;
      continue;
    }
    Hold(*key, std::move(*value));
  }
}

// The call belongs here, since once this destructor ends the base class can no longer reach this
// class's Write, and storage_ is gone.
WebStorageStore::~WebStorageStore() { WriteBeforeClosing(); }

std::string WebStorageStore::Where() const { return "The browser's storage"; }

StoreNotice WebStorageStore::RefusalNotice() const {
  // A clearing from outside is this store's own refusal, whatever the storage would take.
  return cleared_ ? StoreNotice::CannotSave : storage_->WhyRefused();
}

bool WebStorageStore::Write(const Values& pending, std::string& refusal) {
  // Once set, cleared_ stays set, so later sets are not written as a partial save over the emptied
  // storage.
  if (marked_ && !storage_->Get(mark_)) cleared_ = true;
  if (cleared_) {
    refusal = "The browser's storage was cleared while the game was open; nothing more is saved this session, and "
              "the next load starts afresh";
    return false;
  }
  std::vector<StringStorage::Change> changes;
  changes.reserve(pending.size() + 1);
  for (const auto& [key, value] : pending) changes.push_back({ItemKey(prefix_, key), Encode(value)});
  if (!marked_) changes.push_back({mark_, std::string("1")});  // last: it never marks a part-written commit
  // The undo relies on this count meaning that the first `made` changes landed, in order.
  const std::size_t made = storage_->Apply(changes);
  if (made == changes.size()) {
    for (const auto& [key, value] : pending) damaged_.erase(key);
    marked_ = true;
    return true;
  }

  // Undo the part that landed, so the storage keeps the last whole commit: the removals go
  // first, freeing room, then the earlier texts go back (they fitted before).
  std::vector<StringStorage::Change> undo, restore;
  // changes was built in pending's order, so both advance together. If two of three sets landed,
  // just those two are removed and restored.
  auto change = pending.begin();
  for (std::size_t i = 0; i < made && change != pending.end(); ++i, ++change) {
    undo.push_back({changes[i].key, std::nullopt});
    const std::string& key = change->first;
    // held() must still have the last committed values here, not the pending ones. A key found in
    // neither map was new, so its removal is the whole undo.
    if (auto old = held().find(key); old != held().end())
      restore.push_back({changes[i].key, Encode(old->second)});
    else if (auto text = damaged_.find(key); text != damaged_.end())
      restore.push_back({changes[i].key, text->second});
  }
  undo.insert(undo.end(), std::make_move_iterator(restore.begin()), std::make_move_iterator(restore.end()));
  if (storage_->Apply(undo) != undo.size())
    LogError("The browser's storage could not take back a part-saved frame; a reload may see part of it");
  // Counts below pending.size() index the set that was refused; an equal count means that just the
  // mark, which comes last, failed.
  refusal = made < pending.size() ? "The browser's storage refused the saved value " +
                                        Quoted(std::next(pending.begin(), std::ptrdiff_t(made))->first) +
                                        " (full or switched off)"
                                  : "The browser's storage refused the save's mark (full or switched off)";
  return false;
}

InstallSecret LoadOrCreateStoredSecret(StringStorage& storage, std::string_view key) {
  const std::optional<std::string> text = storage.Get(key);
  if (text) {
    const std::optional<std::string> bytes = FromHex(*text);
    // The size must match exactly before the copy, which fills the whole secret from these bytes.
    if (bytes && bytes->size() == sizeof(InstallSecret)) {
      InstallSecret secret;
      std::memcpy(secret.data(), bytes->data(), secret.size());
      return secret;
    }
    LogWarning("Install secret " + Quoted(key) +
               " in the browser's storage is damaged; making a new one, so older verification entries no longer verify");
  }
  // A failed Set still returns the new secret, so signing works now, but the next load finds no
  // match for it.
  const InstallSecret secret = RandomSecret();
  if (!storage.Set(key, ToHex(secret)))
    LogWarning("Cannot keep install secret " + Quoted(key) + " in the browser's storage; using a secret for this session only");
  return secret;
}

}  // namespace eng
