#include "game/ui/sound.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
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
  if (size > kMaxFileSize) throw eng::DataError(where + ": is too large for a sound table (" + std::to_string(size) + " bytes)");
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

bool Flag(Fields& f, const char* key) {
  const json& v = f.Take(key);
  if (!v.is_boolean()) f.Fail(key, "expected true or false");
  return v.get<bool>();
}

eng::AudioClipPtr ReadClip(const json& value, const std::string& file, const std::string& path) {
  Fields f(value, file, path);
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = f.Name("name");
  clip->length = f.Number("length");
  if (clip->length <= 0) f.Fail("length", "must be above 0");
  f.Done();
  return clip;
}

Sound ReadSound(const json& value, const std::string& file, const std::string& path) {
  Fields f(value, file, path);
  Sound s;
  s.name = f.Name("name");
  s.clip = ReadClip(f.Take("clip"), file, f.FieldPath("clip"));
  s.volume = f.NumberIn("volume", 0, 1);
  s.pitch = f.NumberIn("pitch", -3, 3);
  if (s.pitch == 0) f.Fail("pitch", "must not be 0 (the sound would never move)");
  s.loop = Flag(f, "loop");
  f.Done();
  return s;
}

}  // namespace

std::vector<Sound> LoadSounds(const std::filesystem::path& file) {
  const std::string where = file.string();
  const json doc = ReadTable(file);
  Fields top(doc, where, "");
  const json& entries = top.Array("sounds");
  top.Done();
  std::vector<Sound> sounds;
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string path = "sounds[" + std::to_string(i) + "]";
    sounds.push_back(ReadSound(entries[i], where, path));
    if (!seen.insert(sounds.back().name).second)
      eng::LogWarning(where + ": field '" + path + ".name': '" + sounds.back().name +
                      "' appears again; the first entry of that name is the one played");
  }
  return sounds;
}
