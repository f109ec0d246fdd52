/*
 * Reads typed fields out of one JSON object and turns each mismatch into an error naming the file
 * and the field's path. The public getters go through Take, which records the key and finds the
 * value, and then through a converter that checks type and range. The recorded keys are what Done
 * compares with the object, so it has to be called after the last read. Nested objects get a
 * reader with a longer path and a key record of its own.
 */
#include "game/tuning/tuning_reader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/errors.h"
#include "game/tuning/inf_list_json.h"

namespace {

using nlohmann::json;

[[noreturn]] void FailAt(const std::string& file, const std::string& path, std::string_view what) {
  throw eng::DataError(file + ": field '" + path + "': " + std::string(what));
}

std::string Kind(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_float: return "a fractional number";
    default: return "a number";
  }
}

int AsInt(const json& v, const std::string& file, const std::string& path) {
  // The library stores parsed non-negative integers as unsigned, and is_number_integer is true for
  // those as well. Testing unsigned first matters: 18446744073709551615 read as int64_t would turn
  // into -1 and pass the range check below.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(v.get<std::uint64_t>());
    FailAt(file, path, "expected an integer between -2147483648 and 2147483647");
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
    FailAt(file, path, "expected an integer between -2147483648 and 2147483647");
  }
  // A number written with a fraction or exponent ends up here even when it is whole, so 5.0 is
  // refused.
  FailAt(file, path, "expected an integer, found " + Kind(v));
}

float AsFloat(const json& v, const std::string& file, const std::string& path) {
  if (!v.is_number()) FailAt(file, path, "expected a number, found " + Kind(v));
  const double d = v.get<double>();
  // The range is tested on the double, before narrowing: 1e39 is finite there but does not fit a
  // float.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) FailAt(file, path, "expected a number within the float range");
  return static_cast<float>(d);
}

// f to six decimals without trailing zeros: 1.5 rather than 1.500000, 3 rather than 3.000000.
std::string Text(float f) {
  std::string s = std::to_string(f);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  // The stripping stops at the point, so 10.000000 becomes "10." and then 10, keeping the zero
  // that belongs to the number.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string AsString(const json& v, const std::string& file, const std::string& path) {
  if (!v.is_string()) FailAt(file, path, "expected a string, found " + Kind(v));
  return v.get<std::string>();
}

// Converts entry by entry and stops at the first bad one. Each entry is given its own path, so a
// fault in the fourth is reported at [3].
template <class T, class Convert>
std::vector<T> AsList(const json& v, const std::string& file, const std::string& path, Convert convert) {
  if (!v.is_array()) FailAt(file, path, "expected an array, found " + Kind(v));
  std::vector<T> out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) out.push_back(convert(v[i], file, path + "[" + std::to_string(i) + "]"));
  return out;
}

}  // namespace

TuningReader::TuningReader(const json& object, std::string file, std::string path)
    : object_(object), file_(std::move(file)), path_(std::move(path)) {
  // An empty path means the top of the file, where there is no field to name.
  if (!object_.is_object()) {
    if (path_.empty()) throw eng::DataError(file_ + ": expected a JSON object at the top level");
    FailAt(file_, path_, "expected an object, found " + Kind(object_));
  }
}

std::string TuningReader::FieldPath(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void TuningReader::Fail(std::string_view key, std::string_view what) const { FailAt(file_, FieldPath(key), what); }

// Records a key once, so that asking Has and then reading the same field does not list it twice in
// Done's message.
void TuningReader::Know(std::string_view key) {
  if (std::find(taken_.begin(), taken_.end(), key) == taken_.end()) taken_.emplace_back(key);
}

bool TuningReader::Has(std::string_view key) {
  Know(key);
  return object_.contains(std::string(key));
}

// The key is recorded before the lookup, so it counts as known even if it is absent. The result
// refers into the caller's JSON and is valid only as long as that is.
const json& TuningReader::Take(std::string_view key) {
  Know(key);
  const auto it = object_.find(std::string(key));
  // Fail does not return, so the end iterator is never dereferenced.
  if (it == object_.end()) Fail(key, "missing");
  return *it;
}

int TuningReader::Int(std::string_view key) { return AsInt(Take(key), file_, FieldPath(key)); }
float TuningReader::Float(std::string_view key) { return AsFloat(Take(key), file_, FieldPath(key)); }
std::string TuningReader::String(std::string_view key) { return AsString(Take(key), file_, FieldPath(key)); }

float TuningReader::FloatIn(std::string_view key, float lo, float hi) {
  const float f = Float(key);
  // Float has already refused NaN, which would slip through both comparisons.
  if (f < lo || f > hi) Fail(key, "must be within " + Text(lo) + ".." + Text(hi) + " (is " + Text(f) + ")");
  return f;
}

bool TuningReader::Bool(std::string_view key) {
  const json& v = Take(key);
  if (!v.is_boolean()) Fail(key, "expected true or false, found " + Kind(v));
  return v.get<bool>();
}

std::string TuningReader::Name(std::string_view key) {
  std::string s = String(key);
  if (s.empty()) Fail(key, "must not be empty");
  return s;
}

// Only the outer key is marked as taken here; the fields inside are tracked by the returned
// reader, whose own Done must be called.
TuningReader TuningReader::Object(std::string_view key) { return TuningReader(Take(key), file_, FieldPath(key)); }

const json& TuningReader::Array(std::string_view key, std::size_t atLeast) {
  const json& v = Take(key);
  if (!v.is_array()) Fail(key, "expected an array, found " + Kind(v));
  if (v.size() < atLeast)
    Fail(key, atLeast == 1 ? std::string("must hold at least one entry")
                           : "must hold at least " + std::to_string(atLeast) + " entries");
  return v;
}

std::vector<int> TuningReader::IntList(std::string_view key) {
  return AsList<int>(Take(key), file_, FieldPath(key), AsInt);
}

std::vector<std::string> TuningReader::StringList(std::string_view key) {
  return AsList<std::string>(Take(key), file_, FieldPath(key), AsString);
}

// Reads the mode and the entries through a nested reader, and builds the list only after that
// reader's Done has found no extra field.
template <class T>
InfList<T> TuningReader::AnyInfList(std::string_view key) {
  TuningReader inner = Object(key);
  const json& modeValue = inner.Take("additionMode");
  std::optional<std::int32_t> mode;
  if (modeValue.is_string()) {
    mode = ModeFromName(modeValue.get<std::string>());
  } else if (modeValue.is_number_integer()) {
    const auto i = modeValue.get<std::int64_t>();
    // Other integers leave mode empty and fail below. So does 1.0, which is not an integer to the
    // library.
    if (i == 0 || i == 1) mode = static_cast<std::int32_t>(i);
  }
  if (!mode) inner.Fail("additionMode", "expected \"FarkaGore\", \"OranaGore\", 0 or 1");
  std::vector<T> entries;
  // Taken from the nested reader so that entry errors carry the outer key as well, as in
  // scraperHealts.list[3].
  const std::string listPath = inner.FieldPath("list");
  if constexpr (std::is_same_v<T, int>) {
    entries = AsList<int>(inner.Take("list"), file_, listPath, AsInt);
  } else {
    entries = AsList<float>(inner.Take("list"), file_, listPath, AsFloat);
  }
  inner.Done();
  return InfList<T>(static_cast<typename InfList<T>::Mode>(*mode), std::move(entries));
}

InfList<int> TuningReader::IntInfList(std::string_view key) { return AnyInfList<int>(key); }
InfList<float> TuningReader::FloatInfList(std::string_view key) { return AnyInfList<float>(key); }

// Stops at the first key that was not taken and lists those that were. For a level sheet the
// message ends with (expected LevelPrefabs, IncomeList), in the order they were read.
void TuningReader::Done() const {
  for (const auto& [key, value] : object_.items()) {
    if (std::find(taken_.begin(), taken_.end(), key) != taken_.end()) continue;
    std::string known;
    for (const auto& k : taken_) known += (known.empty() ? "" : ", ") + k;
    Fail(key, "unknown field (expected " + known + ")");
  }
}
