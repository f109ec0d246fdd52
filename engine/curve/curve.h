#pragma once
// A keyframed curve: values at key times, cubic Hermite between neighbouring keys.
//
// Between keys k0 and k1 (dt = t1 - t0, s = (t - t0) / dt) the value is
//   h00(s) v0 + h10(s) m0 + h01(s) v1 + h11(s) m1,  m0 = k0.outTangent * dt, m1 = k1.inTangent * dt,
// so a tangent is a slope in value per unit of time. An infinite tangent on either side makes
// the segment stepped (it holds v0 until t1). Before the first key and after the last the end
// values are held. An empty curve evaluates to 0, a single key to its value.
//
// Keys are kept sorted by time and no two share a time: adding a key at a time already taken
// is refused (AddKey answers -1 and the curve is unchanged), so capturing the same point twice
// never duplicates it. Use MoveKey or SetKey to change an existing key.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class Curve {
 public:
  Curve() = default;
  // Keys in any order; a repeated time or a non-finite time or value is a DataError.
  explicit Curve(std::vector<Keyframe> keys);
  // A straight line from (t0, v0) to (t1, v1); a constant when t0 == t1.
  static Curve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  float FirstKeyTime() const;               // 0 when empty
  float LastKeyTime() const;                // 0 when empty
  int keyCount() const { return static_cast<int>(keys_.size()); }
  bool empty() const { return keys_.empty(); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  const Keyframe& key(int index) const;     // checked (IndexError)

  // Inserts in time order and answers the new key's index, or -1 when the time is taken.
  // A non-finite time or value is a DataError; tangents may be infinite (stepped).
  int AddKey(float time, float value, float inTangent = 0, float outTangent = 0);
  int AddKey(const Keyframe& key);
  // Replaces key `index` by `key` and answers its new index. If another key already sits at
  // key.time, the replacement keeps the old key's time instead.
  int MoveKey(int index, const Keyframe& key);
  void RemoveKey(int index);                // checked (IndexError)
  void Clear() { keys_.clear(); }
  // Sets both tangents of key `index` to the slope between its neighbours (one-sided at the
  // ends), for a curve without kinks through that key. A single key gets flat tangents.
  void SmoothTangents(int index);

  // --- JSON ---
  // Accepts {"keys": [key, ...]} or a bare array of keys; a key is either
  // {"time": t, "value": v, "inTangent": i, "outTangent": o} (tangents optional, default 0)
  // or a short array [t, v] / [t, v, in, out]. A tangent may also be "inf" / "-inf" (stepped).
  // Keys may come in any order. Anything else is a DataError naming the field, prefixed by
  // `where` (for example "satirSayisiEgrisi.keys[2].time: expected a number").
  static Curve FromJson(const nlohmann::json& json, std::string_view where = {});
  // Parses JSON text first; a syntax error is a DataError too.
  static Curve Parse(std::string_view text, std::string_view where = {});
  // The long form, {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}.
  nlohmann::json ToJson() const;

  friend bool operator==(const Curve&, const Curve&) = default;

 private:
  std::vector<Keyframe> keys_;  // sorted by time, times unique
};

}  // namespace eng
