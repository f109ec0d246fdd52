#pragma once
// Reads the fields of one JSON object of a tuning asset. Every field is required; a missing,
// mistyped or unknown field is an eng::DataError of the form
//   "<file>: field '<path>': <what>"   e.g. "data/tuning/DataOfScrapers.json: field 'scraperHealts.list[3]': expected an integer"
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

  int Int(std::string_view key);      // a whole number in the 32-bit range
  float Float(std::string_view key);  // any finite number within the float range
  std::string String(std::string_view key);
  std::vector<int> IntList(std::string_view key);
  std::vector<std::string> StringList(std::string_view key);
  // {"additionMode": "FarkaGore" | "OranaGore" | 0 | 1, "list": [...]}
  InfList<int> IntInfList(std::string_view key);
  InfList<float> FloatInfList(std::string_view key);

  // Fails on a field that no call above took: a misspelt name is an error, not a silent default.
  void Done() const;

  [[noreturn]] void Fail(std::string_view key, std::string_view what) const;
  const std::string& file() const { return file_; }

 private:
  const nlohmann::json& object_;
  std::string file_;
  std::string path_;
  std::vector<std::string> taken_;

  const nlohmann::json& Take(std::string_view key);
  std::string FieldPath(std::string_view key) const;
  template <class T>
  InfList<T> AnyInfList(std::string_view key);
};
