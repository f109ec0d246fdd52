#pragma once
// The tamper-evident layer over a plain store. Its values are the plain entries themselves, so
// whatever it writes reads unchanged through the plain store, and the other way round. Beside
// each value it writes a verification entry under VerificationKey(key): lower-case hex of an
// HMAC-SHA256, keyed with the install secret, over the key, the stored type and the stored
// value. Its gets check nothing; Verify is there for tools and tests.
//
// Int arrays are stored as text: every element in signed decimal followed by "|", so 0,0,0,0,1
// is "0|0|0|0|1|" and no elements is "". Reading splits at every "|", drops the last piece and
// parses the others (an optional sign, then digits). A stored value that does not decode (a
// piece that is empty, not a decimal integer or outside 32 bits, text not ending in "|", or the
// key holding an int or a float) reads as the default with a warning naming the key; the stored
// value is left as it is.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/hmac_sha256.h"
#include "engine/store/install_secret.h"
#include "engine/store/store.h"

namespace eng {

class TamperStore {
 public:
  TamperStore(Store& plain, const InstallSecret& secret);

  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int def = 0) const;  // the plain get
  void SetBool(std::string_view key, bool value);        // the plain int 1 or 0
  // True exactly when the plain int, read with default 1 for def true and 0 for def false,
  // is 1: a stored -1 or 2 reads false whatever the default.
  bool GetBool(std::string_view key, bool def = false) const;
  void SetIntArray(std::string_view key, std::span<const int> values);
  std::vector<int> GetIntArray(std::string_view key, std::vector<int> def = {}) const;

  // True when the key has a plain value and a verification entry that matches it.
  bool Verify(std::string_view key) const;

  // "~hmac/" + key: game keys never start with "~".
  static std::string VerificationKey(std::string_view key);
  static std::string EncodeIntArray(std::span<const int> values);
  // Nothing when the text is malformed; `why` then gets the reason.
  static std::optional<std::vector<int>> DecodeIntArray(std::string_view text, std::string* why = nullptr);

  Store& Plain() const { return plain_; }

 private:
  std::string Mac(char type, std::string_view key, std::string_view value) const;
  std::optional<int> PlainInt(std::string_view key) const;
  std::optional<std::string> PlainText(std::string_view key) const;

  Store& plain_;
  HmacKey key_;  // the install secret, ready to sign with
};

}  // namespace eng
