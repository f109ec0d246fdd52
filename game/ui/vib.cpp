#include "game/ui/vib.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unordered_set>

#include "engine/base/errors.h"
#include "engine/log/log.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileSize = 1u << 20;  // a table is a few kilobytes; refuse anything huge

json ReadTable(const fs::path& file) {
  const std::string where = file.string();
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) throw eng::DataError(where + ": cannot be read (missing or not a file)");
  const auto size = fs::file_size(file, ec);
  if (ec) throw eng::DataError(where + ": cannot be read (" + ec.message() + ")");
  if (size > kMaxFileSize) throw eng::DataError(where + ": is too large for a haptic table (" + std::to_string(size) + " bytes)");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw eng::DataError(where + ": cannot be opened");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    const auto cut = what.find("] ");  // drop nlohmann's "[json.exception.parse_error.101] " prefix
    throw eng::DataError(where + ": is not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
  }
}

// The fields of one JSON object of the table, named in messages by their place in the file.
class Fields {
 public:
  Fields(const json& value, const std::string& file, std::string path) : value_(value), file_(file), path_(std::move(path)) {
    if (!value_.is_object()) throw eng::DataError(file_ + ": field '" + (path_.empty() ? "(top)" : path_) + "': expected an object");
  }

  bool Has(const char* key) const { return value_.contains(key); }
  const json& Take(const char* key) {
    const auto it = value_.find(key);
    if (it == value_.end()) Fail(key, "is missing");
    taken_.insert(key);
    return *it;
  }
  std::string Name(const char* key) {
    const json& v = Take(key);
    if (!v.is_string()) Fail(key, "expected a string");
    auto s = v.get<std::string>();
    if (s.empty()) Fail(key, "must not be empty");
    return s;
  }
  float Number(const char* key) {
    const json& v = Take(key);
    if (!v.is_number()) Fail(key, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(key, "is out of the float range");
    return static_cast<float>(d);
  }
  // Within lo..hi, both included.
  float NumberIn(const char* key, float lo, float hi) {
    const float f = Number(key);
    if (f < lo || f > hi) Fail(key, "must be within " + Text(lo) + ".." + Text(hi) + " (is " + Text(f) + ")");
    return f;
  }
  const json& Array(const char* key) {
    const json& v = Take(key);
    if (!v.is_array()) Fail(key, "expected an array");
    if (v.empty()) Fail(key, "must hold at least one entry");
    return v;
  }
  // A misspelt field is an error rather than a silent default.
  void Done() const {
    for (const auto& [key, item] : value_.items())
      if (!taken_.count(key)) Fail(key, "is not a known field");
  }

  std::string FieldPath(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    throw eng::DataError(file_ + ": field '" + FieldPath(key) + "': " + what);
  }

 private:
  static std::string Text(float f) {
    std::string s = std::to_string(f);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  const json& value_;
  const std::string& file_;
  std::string path_;
  std::unordered_set<std::string> taken_;
};

eng::HapticPulse ReadPulse(const json& value, const std::string& file, const std::string& path) {
  Fields f(value, file, path);
  eng::HapticPulse p;
  p.duration = f.Number("duration");
  if (p.duration <= 0) f.Fail("duration", "must be above 0");
  p.intensity = f.NumberIn("intensity", 0, 1);
  p.pause = f.Has("pause") ? f.Number("pause") : 0.0f;
  if (p.pause < 0) f.Fail("pause", "must not be negative");
  f.Done();
  return p;
}

Vib ReadVib(const json& value, const std::string& file, const std::string& path) {
  Fields f(value, file, path);
  Vib v;
  v.name = f.Name("name");
  v.clip.name = v.name;
  v.strength = f.Has("strength") ? f.NumberIn("strength", 0, 1) : 1.0f;
  const json& pulses = f.Array("pulses");
  for (std::size_t i = 0; i < pulses.size(); ++i)
    v.clip.pulses.push_back(ReadPulse(pulses[i], file, f.FieldPath("pulses") + "[" + std::to_string(i) + "]"));
  f.Done();
  return v;
}

}  // namespace

std::vector<Vib> LoadVibs(const std::filesystem::path& file) {
  const std::string where = file.string();
  const json doc = ReadTable(file);
  Fields top(doc, where, "");
  const json& entries = top.Array("vibs");
  top.Done();
  std::vector<Vib> vibs;
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string path = "vibs[" + std::to_string(i) + "]";
    vibs.push_back(ReadVib(entries[i], where, path));
    if (!seen.insert(vibs.back().name).second)
      eng::LogWarning(where + ": field '" + path + ".name': '" + vibs.back().name +
                      "' appears again; the first entry of that name is the one played");
  }
  return vibs;
}
