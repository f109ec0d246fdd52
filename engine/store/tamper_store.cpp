/*
 * Writes each value to the plain store together with a keyed signature of it, and reads values
 * back from the plain entry alone. Mac builds the signature from a type tag, the key and the
 * value's text form; Verify rebuilds it from what the plain store holds now, so setters and Verify
 * must agree on tag and text form or intact values stop verifying. Bools take the int path, int
 * arrays the text path through EncodeIntArray and DecodeIntArray. The plain store is held by
 * reference and must outlive this object.
 */
#include "engine/store/tamper_store.h"

#include <charconv>

#include "engine/log/log.h"
#include "engine/store/hmac_sha256.h"

namespace eng {

namespace {

// Type tags inside the signed message: the plain entry's type, not the layer's view of it
// (a bool is stored as an int, an int array as text).
constexpr char kIntTag = 'i';
constexpr char kTextTag = 's';

// Cuts a piece to its first 24 bytes, so that a long damaged value does not fill the warning; the
// dots appear only when something was cut.
std::string Excerpt(std::string_view piece) {
  constexpr std::size_t kMax = 24;
  return "\"" + std::string(piece.substr(0, kMax)) + (piece.size() > kMax ? "...\"" : "\"");
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;  // no early exit on the first difference
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

TamperStore::TamperStore(Store& plain, const InstallSecret& secret) : plain_(plain), key_(secret) {}

std::string TamperStore::VerificationKey(std::string_view key) { return "~hmac/" + std::string(key); }

std::string TamperStore::Mac(char type, std::string_view key, std::string_view value) const {
  // Length-prefixed key, so no key/value split of the same bytes signs alike.
  std::string message = "shavings-store-v1:";
  // Key "ab" with value "1" signs "i:2:ab1" after the fixed prefix, key "a" with value "b1" signs
  // "i:1:ab1". The tag keeps int 5 and text "5" apart.
  message += type;
  message += ':' + std::to_string(key.size()) + ':';
  message += key;
  message += value;
  return ToHex(key_.Sign(message));
}

void TamperStore::SetInt(std::string_view key, int value) {
  // The value and its signature are two sets: they land together only inside one transaction,
  // since with none open each is committed on its own.
  plain_.SetInt(key, value);
  plain_.SetString(VerificationKey(key), Mac(kIntTag, key, std::to_string(value)));
}

int TamperStore::GetInt(std::string_view key, int def) const { return plain_.GetInt(key, def); }

void TamperStore::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

bool TamperStore::GetBool(std::string_view key, bool def) const { return plain_.GetInt(key, def ? 1 : 0) == 1; }

void TamperStore::SetIntArray(std::string_view key, std::span<const int> values) {
  const std::string text = EncodeIntArray(values);
  plain_.SetString(key, text);
  plain_.SetString(VerificationKey(key), Mac(kTextTag, key, text));
}

std::vector<int> TamperStore::GetIntArray(std::string_view key, std::vector<int> def) const {
  // A missing key fails both tests and gives the default without a warning; only a present but
  // unusable value is worth one.
  if (std::optional<std::string> text = PlainText(key)) {
    std::string why;
    if (std::optional<std::vector<int>> values = DecodeIntArray(*text, &why)) return *std::move(values);
    LogWarning("Saved int array \"" + std::string(key) + "\" is malformed (" + why + "); using the default");
  } else if (plain_.HasKey(key)) {
    LogWarning("Saved int array \"" + std::string(key) + "\" holds a number, not an array; using the default");
  }
  return def;
}

bool TamperStore::Verify(std::string_view key) const {
  std::optional<std::string> mac = PlainText(VerificationKey(key));
  if (!mac) return false;
  // The int is turned back into text exactly as SetInt did before signing. A float matches neither
  // branch and so does not verify.
  if (std::optional<int> i = PlainInt(key)) return SameText(*mac, Mac(kIntTag, key, std::to_string(*i)));
  if (std::optional<std::string> text = PlainText(key)) return SameText(*mac, Mac(kTextTag, key, *text));
  return false;
}

std::optional<int> TamperStore::PlainInt(std::string_view key) const {
  // The type is checked first because a plain get answers its default for a missing key, which
  // would pass for a stored 0.
  if (plain_.TypeOf(key) != StoreType::Int) return std::nullopt;
  return plain_.GetInt(key);
}

std::optional<std::string> TamperStore::PlainText(std::string_view key) const {
  if (plain_.TypeOf(key) != StoreType::String) return std::nullopt;
  return plain_.GetString(key);
}

std::string TamperStore::EncodeIntArray(std::span<const int> values) {
  std::string text;
  for (int v : values) {
    text += std::to_string(v);
    text += '|';
  }
  return text;
}

std::optional<std::vector<int>> TamperStore::DecodeIntArray(std::string_view text, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<std::vector<int>> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::vector<int> values;
  if (text.empty()) return values;
  if (text.back() != '|') return fail("it does not end in \"|\"");
  text.remove_suffix(1);  // the empty piece after the final separator
  std::size_t index = 0;
  while (true) {
    std::size_t bar = text.find('|');
    std::string_view piece = text.substr(0, bar);
    std::string_view digits = piece;
    // std::from_chars takes a minus but no plus, so a leading plus is dropped here. In "+-5" it
    // stays, and the parse then refuses the piece.
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Tested before the general failure below, which would otherwise report a number that is too
    // large as not a number.
    if (ec == std::errc::result_out_of_range)
      return fail("piece " + std::to_string(index) + " " + Excerpt(piece) + " is outside 32 bits");
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
      return fail("piece " + std::to_string(index) + " " + Excerpt(piece) + " is not a decimal integer");
    values.push_back(v);
    // The last piece has no bar after it. For "3|-1|", cut to "3|-1", the first pass stores 3 and
    // the second stores -1 and stops here.
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
    ++index;
  }
  return values;
}

}  // namespace eng
