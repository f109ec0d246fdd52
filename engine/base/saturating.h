#pragma once
// Saturating arithmetic: the one home of it. Where a value can leave the 32-bit range (coin
// sums, prices, list continuations, levels) it stops at the limit instead of wrapping: a
// wrapped value would be an obvious fault (a negative price, coins lost).
#include <cfloat>
#include <climits>

namespace eng {

constexpr int SaturateToInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

constexpr int SaturatingAdd(int a, int b) { return SaturateToInt(static_cast<long long>(a) + b); }
constexpr int SaturatingSub(int a, int b) { return SaturateToInt(static_cast<long long>(a) - b); }

// Toward zero; past the int range it saturates, and NaN reads as 0.
constexpr int TruncateToInt(double f) {
  if (f >= 2147483648.0) return INT_MAX;
  if (f <= -2147483649.0) return INT_MIN;
  if (f != f) return 0;
  return static_cast<int>(f);
}

// Finite: an overflow stops at the largest float instead of becoming infinite.
constexpr float SaturateFloat(float f) {
  if (f > FLT_MAX) return FLT_MAX;
  if (f < -FLT_MAX) return -FLT_MAX;
  return f;
}

}  // namespace eng
