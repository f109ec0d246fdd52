#pragma once
// One seedable random source. Float ranges include both ends; integer helpers say in their
// names whether the top is included.
#include <cstdint>
#include <random>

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

  std::mt19937_64& Engine() { return gen_; }

 private:
  std::mt19937_64 gen_;
};

// The engine's shared source (seeded by the app or a test).
Random& Rng();

}  // namespace eng
