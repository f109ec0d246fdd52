#pragma once
// InfList<T>: the container of every tuning curve. A designer authors a few entries; a read past
// the last one continues the last two entries, by their difference (FarkaGore) or by their ratio
// (OranaGore), one step per position past the end. The steps already taken are kept (up to
// kKeptSteps of them), so reads that go on from where earlier ones stopped cost one step each
// and a read of a kept position costs none (so reads from several threads at once need a lock).
// The rounding of each single-precision step is part of the answer: float lists add or multiply
// one step at a time in float; int lists by ratio multiply float(v) * R in float and truncate
// toward zero at every step.
//
// Where the plain arithmetic would be undefined, this list answers as follows:
// - Ratio continuation whose second-to-last entry is 0 (a one-entry list counts its missing
//   second-to-last entry as 0): the ratio does not exist, so the list holds its last entry for
//   every index past the end (as a ratio of 1 would).
// - int continuations (difference or ratio) saturate at INT_MIN / INT_MAX instead of wrapping,
//   so a growing price never turns negative; a float product past the int range saturates too.
// - float continuations saturate at -FLT_MAX / +FLT_MAX; they never become infinite.
// - AddValues by ratio over a second-to-last entry of 0 raises InvalidOperationError and appends
//   nothing (the quotient does not exist); its sums and products saturate like the reads.
//
// Element types in use are int (32-bit) and float; any other T gets the non-numeric behaviour
// (reads past the end answer the last entry, IndexOf raises "Unsupported type").
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/saturating.h"
#include "game/tuning/invalid_operation_error.h"

static_assert(sizeof(int) == 4, "tuning lists hold 32-bit integers");

template <class T>
class InfList {
 public:
  // Stored as a 32-bit integer; values other than 0 and 1 make reads past the end hold the last entry.
  enum class Mode : std::int32_t {
    FarkaGore = 0,  // by difference: each further entry adds the last difference
    OranaGore = 1,  // by ratio: each further entry multiplies by the last ratio
  };

  Mode additionMode = Mode::FarkaGore;

  InfList() = default;
  InfList(Mode mode, std::vector<T> entries) : additionMode(mode), list(std::move(entries)) {}
  // Copies get their own lock; the lock is never shared or replaced.
  InfList(const InfList& other) : additionMode(other.additionMode), list(other.list) {}
  InfList(InfList&& other) noexcept : additionMode(other.additionMode), list(std::move(other.list)) {}
  InfList& operator=(const InfList& other) {
    additionMode = other.additionMode;
    list = other.list;
    kept_.clear();
    return *this;
  }
  InfList& operator=(InfList&& other) noexcept {
    additionMode = other.additionMode;
    list = std::move(other.list);
    kept_.clear();
    return *this;
  }

  static constexpr std::size_t kKeptSteps = 1 << 20;  // continuation steps kept at most (4 MB of ints)

  // --- Used in play ---
  // The indexer get: the stored entry, entry 0 for a negative index, the continuation past the end.
  T operator[](int index) const { return Item(index); }
  T Item(int index) const;
  // The indexer set: replaces a stored entry; any other index is ignored and the list does not grow.
  void SetItem(int index, T value);
  // Position of `value` among the stored entries of an increasing list, or -1.
  int IndexOf(T value) const;

  // --- The stored entries, as authored ---
  int Count() const { return static_cast<int>(list.size()); }
  const std::vector<T>& Entries() const { return list; }

  // --- Authoring (the tuning tool) ---
  void AddElement(T element);  // appends one entry while holding lockObject
  void AddValues();            // appends five continuation entries (needs two entries)
  void ClearList();            // keeps only the first two entries
  T DefaultValue() const;      // value of a newly added row: 20, 30.0, or the last entry
  std::string ListLabel() const;
  void UpdateListLabel() {}  // the editor's change callback for the mode; it does nothing
  static constexpr bool IsNumericType() { return std::is_same_v<T, int> || std::is_same_v<T, float>; }

 private:
  std::mutex lockObject;
  std::vector<T> list;
  // The continuation past the end as far as it has been read, with the mode it was read in (the
  // mode is a plain field a caller may change); cleared whenever the entries change.
  mutable std::vector<T> kept_;
  mutable Mode keptMode_ = Mode::FarkaGore;

  T GetValueForNonExistentIndex(int index) const;
  bool IsIncreasing() const;
  static bool IsGreaterThan(const T& left, const T& right);

  template <class Step>
  static T Continue(T v, long long steps, Step step);
  static bool Same(const T& a, const T& b);
};

// --- Saturating helpers for the element types ---
namespace inf_list_detail {

// engine/base/saturating.h: a NaN, which the lists never produce from finite entries, truncates to 0.
inline int SaturateInt(long long v) { return eng::SaturateToInt(v); }
using eng::SaturateFloat;
using eng::TruncateToInt;

}  // namespace inf_list_detail

template <class T>
T InfList<T>::Item(int index) const {
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return list[static_cast<std::size_t>(index)];
  return GetValueForNonExistentIndex(index);
}

template <class T>
void InfList<T>::SetItem(int index, T value) {
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
    list[static_cast<std::size_t>(index)] = std::move(value);
    kept_.clear();
  }
}

template <class T>
T InfList<T>::GetValueForNonExistentIndex(int index) const {
  using namespace inf_list_detail;
  if (index < 0) return eng::At(list, 0);
  if (list.empty()) throw InvalidOperationError("The list is empty");
  const int n = Count();
  const T L = list[static_cast<std::size_t>(n - 1)];
  if constexpr (!IsNumericType()) {
    return L;
  } else {
    const T P = n >= 2 ? list[static_cast<std::size_t>(n - 2)] : T{};
    const long long k = static_cast<long long>(index) - n + 1;
    if (keptMode_ != additionMode) kept_.clear(), keptMode_ = additionMode;
    // Goes on from the furthest kept step: the steps are the same whichever read takes them.
    auto from = [&](auto step) {
      const long long have = static_cast<long long>(kept_.size());
      if (k <= have) return kept_[static_cast<std::size_t>(k - 1)];
      T v = have > 0 ? kept_.back() : L;
      for (long long i = have; i < k && kept_.size() < kKeptSteps; ++i) kept_.push_back(v = step(v));
      const long long done = static_cast<long long>(kept_.size());
      return done >= k ? v : Continue(v, k - done, step);
    };
    if (additionMode == Mode::FarkaGore) {
      if constexpr (std::is_same_v<T, int>) {
        const long long D = static_cast<long long>(L) - P;
        return from([D](int v) { return SaturateInt(v + D); });
      } else {
        const float D = SaturateFloat(L - P);
        return from([D](float v) { return SaturateFloat(v + D); });
      }
    }
    if (additionMode == Mode::OranaGore) {
      if (P == T{}) return L;  // no ratio exists: hold the last entry
      if constexpr (std::is_same_v<T, int>) {
        const float R = SaturateFloat(static_cast<float>(L) / static_cast<float>(P));
        return from([R](int v) { return TruncateToInt(static_cast<float>(v) * R); });
      } else {
        const float R = SaturateFloat(L / P);
        return from([R](float v) { return SaturateFloat(v * R); });
      }
    }
    return L;
  }
}

// Applies `step` `steps` times. A step depends on v alone, so once a value repeats (a fixed point,
// as after saturation, or a two-value swing under a negative ratio) the answer is known without
// running the remaining steps; the result is the same as the full run.
template <class T>
template <class Step>
T InfList<T>::Continue(T v, long long steps, Step step) {
  T prev = v;
  for (long long i = 0; i < steps; ++i) {
    const T next = step(v);
    if (Same(next, v)) return v;
    if (i > 0 && Same(next, prev)) return (steps - i - 1) % 2 == 0 ? next : v;
    prev = v;
    v = next;
  }
  return v;
}

template <class T>
bool InfList<T>::Same(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, float>) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;  // bit for bit (the browser's library has no bit_cast)
  } else {
    return a == b;
  }
}

template <class T>
int InfList<T>::IndexOf(T value) const {
  if (list.size() < 2) return -1;
  if (!IsIncreasing()) return -1;
  if constexpr (IsNumericType()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (IsGreaterThan(list[i], value)) return -1;
      if (list[i] == value) return static_cast<int>(i);
    }
  }
  return -1;
}

template <class T>
bool InfList<T>::IsIncreasing() const {
  return IsGreaterThan(list[1], list[0]);
}

template <class T>
bool InfList<T>::IsGreaterThan(const T& left, const T& right) {
  if constexpr (IsNumericType()) {
    return left > right;  // false for an unordered float pair
  } else {
    (void)left;
    (void)right;
    throw InvalidOperationError("Unsupported type");
  }
}

template <class T>
void InfList<T>::AddElement(T element) {
  std::lock_guard<std::mutex> hold(lockObject);
  list.push_back(std::move(element));
  kept_.clear();
}

template <class T>
void InfList<T>::AddValues() {
  using namespace inf_list_detail;
  if (list.size() < 2) return;
  if constexpr (IsNumericType()) {
    if (additionMode != Mode::FarkaGore && additionMode != Mode::OranaGore) return;
    // Computed aside first, so a failing step leaves the list as it was.
    std::vector<T> added;
    T P = list[list.size() - 2];
    T L = list[list.size() - 1];
    for (int i = 0; i < 5; ++i) {
      T next{};
      if (additionMode == Mode::FarkaGore) {
        if constexpr (std::is_same_v<T, int>) {
          next = SaturateInt(2LL * L - P);
        } else {
          next = SaturateFloat(L + SaturateFloat(L - P));
        }
      } else {
        if (P == T{}) throw InvalidOperationError("The ratio is undefined: the second-to-last entry is 0");
        if constexpr (std::is_same_v<T, int>) {
          next = SaturateInt(static_cast<long long>(L) / P * L);
        } else {
          next = SaturateFloat(SaturateFloat(L / P) * L);
        }
      }
      added.push_back(next);
      P = L;
      L = next;
    }
    list.insert(list.end(), added.begin(), added.end());
    kept_.clear();
  }
}

template <class T>
void InfList<T>::ClearList() {
  if (list.size() > 2) list.erase(list.begin() + 2, list.end());
  kept_.clear();
}

template <class T>
T InfList<T>::DefaultValue() const {
  if constexpr (std::is_same_v<T, int>) {
    return 20;
  } else if constexpr (std::is_same_v<T, float>) {
    return 30.0f;
  } else {
    return eng::At(list, static_cast<long long>(list.size()) - 1);
  }
}

template <class T>
std::string InfList<T>::ListLabel() const {
  return additionMode != Mode::FarkaGore ? "Orana Göre Sonsuz Liste" : "Farka Göre Sonsuz Liste";
}

extern template class InfList<int>;
extern template class InfList<float>;
