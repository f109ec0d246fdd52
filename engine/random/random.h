#pragma once
// One seedable random source. Float ranges include both ends; integer helpers say in their
// names whether the top is included.
//
// Every number is made from the source's own 64-bit Mersenne Twister (the same bits as
// std::mt19937_64 for the same seed), never from a standard library distribution, so a seed gives
// the same numbers with every compiler and standard library (the native and the browser build).
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 5489u);
  void Seed(std::uint64_t seed);

  float Range(float min, float max);                  // uniform in [min, max], both ends included
  float Value();                                      // uniform in [0, 1]
  int IntInclusive(int min, int max);                 // uniform in [min, max]
  int IntExclusiveTop(int min, int maxExclusive);     // uniform in [min, maxExclusive); min when empty
  bool Chance(float probability);                     // true with the given probability

  std::uint64_t Bits();                               // the next 64 raw bits

 private:
  std::uint64_t Below(std::uint64_t span);            // uniform in [0, span), span >= 1

  static constexpr int kStateSize = 312;
  std::uint64_t state_[kStateSize];
  int next_ = kStateSize;
};

}  // namespace eng
