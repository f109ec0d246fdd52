#include "engine/random/random.h"

#include <algorithm>

namespace eng {

Random::Random(std::uint64_t seed) : gen_(seed) {}
void Random::Seed(std::uint64_t seed) { gen_.seed(seed); }

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps reaches both 0 and 1 exactly.
  const std::uint32_t bits = static_cast<std::uint32_t>(gen_() >> 40);
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  const float v = min + (max - min) * Value();
  return std::clamp(v, min, max);
}

int Random::IntInclusive(int min, int max) {
  if (max < min) std::swap(min, max);
  return std::uniform_int_distribution<int>(min, max)(gen_);
}

int Random::IntExclusiveTop(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
}

bool Random::Chance(float probability) { return probability >= 1.0f || Value() < probability; }

Random& Rng() {
  static Random shared;
  return shared;
}

}  // namespace eng
