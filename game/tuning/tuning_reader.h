#pragma once
// Reads the fields of one JSON object of a tuning asset. A field is required unless the caller
// asks Has first; a missing, mistyped, out-of-range or unknown field is an eng::DataError of the form
//   "<file>: field '<path>': <what>"   e.g. "data/tuning/DataOfScrapers.json: field 'scraperHealts.list[3]': expected an integer"
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/tuning/inf_list.h"

class TuningReader {
 public:
  // `object` must outlive the reader. `file` names the asset in messages; `path` is the object's
  // place inside it ("" for the top). A value that is not an object fails at once.
  TuningReader(const nlohmann::json& object, std::string file, std::string path = {});

  // Whether the field is there. The key counts as known either way, so an optional field that
  // is left out still shows among the expected ones when Done names an unknown field.
  bool Has(std::string_view key);

  int Int(std::string_view key);      // a whole number in the 32-bit range
  float Float(std::string_view key);  // any finite number within the float range
  float FloatIn(std::string_view key, float lo, float hi);  // within lo..hi, both included
  bool Bool(std::string_view key);    // true or false
  std::string String(std::string_view key);
  std::string Name(std::string_view key);  // a string that is not empty
  std::vector<int> IntList(std::string_view key);
  std::vector<std::string> StringList(std::string_view key);
  // {"additionMode": "FarkaGore" | "OranaGore" | 0 | 1, "list": [...]}
  InfList<int> IntInfList(std::string_view key);
  InfList<float> FloatInfList(std::string_view key);

  // Nested records. Object reads the field's object with a reader of its own (Done it too);
  // Array hands back the field's array, holding at least `atLeast` entries, for the caller to
  // read entry i with a reader at FieldPath(key) + "[i]".
  TuningReader Object(std::string_view key);
  const nlohmann::json& Array(std::string_view key, std::size_t atLeast = 0);

  // Fails on a field that no call above took: a misspelt name is an error, not a silent default.
  void Done() const;

  [[noreturn]] void Fail(std::string_view key, std::string_view what) const;
  const std::string& file() const { return file_; }
  std::string FieldPath(std::string_view key) const;  // "<path>.<key>", or "<key>" at the top

 private:
  const nlohmann::json& object_;
  std::string file_;
  std::string path_;
  std::vector<std::string> taken_;

  void Know(std::string_view key);
  const nlohmann::json& Take(std::string_view key);
  template <class T>
  InfList<T> AnyInfList(std::string_view key);
};
