/*
 * Keeps keys sorted by strictly increasing time and interpolates between neighbours with cubic
 * Hermite polynomials. New keys, whether from the constructor, Linear, MoveKey or JSON, pass
 * through AddKey, which rejects bad numbers and finds the sorted place. Evaluate depends on that
 * order for its binary search and for a segment length above zero. Parse turns text into JSON for
 * FromJson, whose errors carry the path of the offending field, and ToJson writes a form FromJson
 * reads back.
 */
#include "engine/curve/curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/errors.h"
#include "engine/base/float_text.h"

namespace eng {

namespace {

bool Finite(float v) { return std::isfinite(v); }

void CheckKey(float time, float value) {
  if (!Finite(time)) throw DataError("curve key: time must be a finite number");
  if (!Finite(value)) throw DataError("curve key: value must be a finite number");
}

// The index of the first key later than `time`.
std::size_t UpperIndex(const std::vector<Keyframe>& keys, float time) {
  // With keys at 0, 1 and 2, time 1 gives index 2: an equal key counts as earlier. Evaluate
  // subtracts one to get the key that starts the segment.
  return static_cast<std::size_t>(
      std::upper_bound(keys.begin(), keys.end(), time,
                       [](float t, const Keyframe& k) { return t < k.time; }) -
      keys.begin());
}

// Compares times exactly. The default `except` matches no index, so every key is checked; MoveKey
// passes the key being moved so it does not collide with itself.
bool HasTime(const std::vector<Keyframe>& keys, float time, std::size_t except = SIZE_MAX) {
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (i != except && keys[i].time == time) return true;
  return false;
}

// --- JSON helpers ---

std::string Join(std::string_view where, std::string_view field) {
  // Joins "a" and "keys" as "a.keys", but an index such as "[0]" attaches without a dot.
  if (where.empty()) return std::string(field);
  if (!field.empty() && field.front() == '[') return std::string(where) + std::string(field);
  return std::string(where) + "." + std::string(field);
}

[[noreturn]] void Fail(const std::string& path, std::string_view what) {
  throw DataError(path + ": " + std::string(what));
}

float ReadNumber(const nlohmann::json& j, const std::string& path, bool tangent) {
  if (j.is_number()) {
    // The finite check follows the narrowing to float, so 1e39, fine as a double, is refused.
    const float f = static_cast<float>(j.get<double>());
    if (!Finite(f)) Fail(path, "number out of range");
    return f;
  }
  // JSON has no infinite number, so it is spelled as a string, and only tangents may use it.
  if (tangent && j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "inf" || s == "+inf" || s == "infinity") return std::numeric_limits<float>::infinity();
    if (s == "-inf" || s == "-infinity") return -std::numeric_limits<float>::infinity();
  }
  Fail(path, tangent ? "expected a number (or \"inf\" / \"-inf\")" : "expected a number");
}

Keyframe ReadKey(const nlohmann::json& j, const std::string& path) {
  Keyframe k;
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 4)
      Fail(path, "expected [time, value] or [time, value, inTangent, outTangent]");
    k.time = ReadNumber(j[0], path + "[0]", false);
    k.value = ReadNumber(j[1], path + "[1]", false);
    if (j.size() == 4) {
      k.inTangent = ReadNumber(j[2], path + "[2]", true);
      k.outTangent = ReadNumber(j[3], path + "[3]", true);
    }
    return k;
  }
  if (!j.is_object()) Fail(path, "expected a key object or a [time, value] array");
  // Time and value are required; a tangent left out keeps Keyframe's own default.
  bool hasTime = false, hasValue = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& name = it.key();
    const std::string field = path + "." + name;
    if (name == "time") {
      k.time = ReadNumber(*it, field, false);
      hasTime = true;
    } else if (name == "value") {
      k.value = ReadNumber(*it, field, false);
      hasValue = true;
    } else if (name == "inTangent") {
      k.inTangent = ReadNumber(*it, field, true);
    } else if (name == "outTangent") {
      k.outTangent = ReadNumber(*it, field, true);
    } else {
      Fail(field, "unknown field (a key has time, value, inTangent, outTangent)");
    }
  }
  if (!hasTime) Fail(path + ".time", "missing");
  if (!hasValue) Fail(path + ".value", "missing");
  return k;
}

nlohmann::json FloatJson(float v) {
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  // Going through the shortest text makes 0.1f print as 0.1; widening the float directly would
  // expose its extra digits.
  return std::strtod(ShortestFloatText(v).c_str(), nullptr);
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) {
  for (const Keyframe& k : keys) {
    CheckKey(k.time, k.value);
    // AddKey reports a taken time as -1; a list given whole treats that as an error.
    if (AddKey(k) < 0)
      throw DataError("curve key: two keys at time " + ShortestFloatText(k.time));
  }
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  Curve c;
  // Equal times would divide by zero below, so a single key holding v0 is the result.
  if (t0 == t1) {
    c.AddKey(t0, v0);
    return c;
  }
  // With both tangents equal to the slope, the cubic becomes a straight line.
  const float slope = (v1 - v0) / (t1 - t0);
  c.AddKey(t0, v0, slope, slope);
  c.AddKey(t1, v1, slope, slope);
  return c;
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Written so that a NaN time reads the first key rather than poisoning the result.
  if (!(time > keys_.front().time)) return keys_.front().value;
  // Past this point `time` lies strictly between the first and last keys, so keys_[i + 1] exists.
  if (time >= keys_.back().time) return keys_.back().value;
  const std::size_t i = UpperIndex(keys_, time) - 1;
  const Keyframe& k0 = keys_[i];
  const Keyframe& k1 = keys_[i + 1];
  const float dt = k1.time - k0.time;
  // An infinite tangent on either side of the segment holds the left value until the next key.
  if (!Finite(k0.outTangent) || !Finite(k1.inTangent)) return k0.value;  // stepped
  const float s = (time - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time, while s runs from 0 to 1, hence the scaling by dt. For
  // keys (0, 0) and (2, 4) with slope 2, time 1 gives s = 0.5 and m0 = m1 = 4, so the result is 0
  // + 0.5 + 2 - 0.5 = 2.
  const float m0 = k0.outTangent * dt;
  const float m1 = k1.inTangent * dt;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

float Curve::FirstKeyTime() const { return keys_.empty() ? 0 : keys_.front().time; }
float Curve::LastKeyTime() const { return keys_.empty() ? 0 : keys_.back().time; }

const Keyframe& Curve::key(int index) const { return At(keys_, index); }

int Curve::AddKey(float time, float value, float inTangent, float outTangent) {
  return AddKey(Keyframe{time, value, inTangent, outTangent});
}

// Returns the index where the key landed, or -1 with the list unchanged when its time is taken.
// Infinite tangents are accepted because they mark steps; NaN throws before anything is inserted.
int Curve::AddKey(const Keyframe& key) {
  CheckKey(key.time, key.value);
  if (std::isnan(key.inTangent) || std::isnan(key.outTangent))
    throw DataError("curve key: a tangent is not a number");
  if (HasTime(keys_, key.time)) return -1;
  const std::size_t at = UpperIndex(keys_, key.time);
  keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), key);
  return static_cast<int>(at);
}

int Curve::MoveKey(int index, const Keyframe& key) {
  const Keyframe old = At(keys_, index);
  Keyframe k = key;
  // When another key holds the new time, the moved key keeps its old one but still takes the new
  // value and tangents. This also keeps AddKey below from answering -1 after the erase.
  if (HasTime(keys_, k.time, static_cast<std::size_t>(index))) k.time = old.time;
  keys_.erase(keys_.begin() + index);
  try {
    // The index can change: with keys at 0, 1 and 2, moving key 0 to 1.5 returns 1.
    return AddKey(k);
  } catch (...) {
    keys_.insert(keys_.begin() + index, old);  // a bad replacement loses nothing
    throw;
  }
}

void Curve::RemoveKey(int index) {
  // Called only for its range check, since erasing at a bad index is undefined.
  At(keys_, index);
  keys_.erase(keys_.begin() + index);
}

void Curve::SmoothTangents(int index) {
  Keyframe& k = At(keys_, index);
  const std::size_t i = static_cast<std::size_t>(index);
  float slope = 0;
  // The slope runs between the two neighbours: for (0, 0), (1, 5) and (4, 8) the middle key gets 8
  // / 4 = 2. An end key stands in for its absent neighbour, and a lone key stays flat.
  if (keys_.size() > 1) {
    const Keyframe& a = keys_[i == 0 ? 0 : i - 1];
    const Keyframe& b = keys_[i + 1 == keys_.size() ? i : i + 1];
    slope = (b.value - a.value) / (b.time - a.time);
  }
  k.inTangent = k.outTangent = slope;
}

Curve Curve::FromJson(const nlohmann::json& json, std::string_view where) {
  const nlohmann::json* list = &json;
  std::string listPath(where);
  if (json.is_object()) {
    // Unknown fields are reported before a missing "keys", so a misspelt name is the one shown.
    for (auto it = json.begin(); it != json.end(); ++it)
      if (it.key() != "keys") Fail(Join(where, it.key()), "unknown field (a curve has keys)");
    auto it = json.find("keys");
    listPath = Join(where, "keys");
    if (it == json.end()) Fail(listPath, "missing");
    if (!it->is_array()) Fail(listPath, "expected an array of keys");
    list = &*it;
  } else if (!json.is_array()) {
    Fail(where.empty() ? std::string("curve") : std::string(where),
         "expected an object with \"keys\" or an array of keys");
  }

  Curve c;
  // Sorting can reorder the keys, so this list is kept in step with them: file times 2, 0 give
  // sources 1, 0. A repeated time can then name the earlier entry by its place in the file.
  std::vector<std::size_t> source;  // for each stored key, its index in the file
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string path = listPath + "[" + std::to_string(i) + "]";
    const Keyframe k = ReadKey((*list)[i], path);
    for (std::size_t s = 0; s < c.keys_.size(); ++s)
      if (c.keys_[s].time == k.time)
        Fail(path + ".time", "time " + ShortestFloatText(k.time) + " repeats " +
                                 listPath + "[" + std::to_string(source[s]) + "]");
    // Never -1 here, because the loop above has already refused a repeated time.
    const int at = c.AddKey(k);
    source.insert(source.begin() + at, i);
  }
  return c;
}

Curve Curve::Parse(std::string_view text, std::string_view where) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Turns the library's parse error into a DataError, the type FromJson's own failures use.
    Fail(where.empty() ? std::string("curve") : std::string(where),
         std::string("not valid JSON (") + e.what() + ")");
  }
  return FromJson(j, where);
}

nlohmann::json Curve::ToJson() const {
  nlohmann::json keys = nlohmann::json::array();
  for (const Keyframe& k : keys_)
    keys.push_back({{"time", FloatJson(k.time)},
                    {"value", FloatJson(k.value)},
                    {"inTangent", FloatJson(k.inTangent)},
                    {"outTangent", FloatJson(k.outTangent)}});
  return {{"keys", std::move(keys)}};
}

}  // namespace eng
