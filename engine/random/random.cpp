#include "engine/random/random.h"

#include <algorithm>

namespace eng {

namespace {
// MT19937-64 (Matsumoto and Nishimura, 2004).
constexpr int kShift = 156;
constexpr std::uint64_t kMatrix = 0xB5026F5AA96619E9ull;
constexpr std::uint64_t kUpper = 0xFFFFFFFF80000000ull;  // the top 33 bits
constexpr std::uint64_t kLower = 0x000000007FFFFFFFull;
}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
  state_[0] = seed;
  for (int i = 1; i < kStateSize; ++i)
    state_[i] = 6364136223846793005ull * (state_[i - 1] ^ (state_[i - 1] >> 62)) + std::uint64_t(i);
  next_ = kStateSize;
}

std::uint64_t Random::Bits() {
  if (next_ >= kStateSize) {
    for (int i = 0; i < kStateSize; ++i) {
      const std::uint64_t y = (state_[i] & kUpper) | (state_[(i + 1) % kStateSize] & kLower);
      state_[i] = state_[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    next_ = 0;
  }
  std::uint64_t x = state_[next_++];
  x ^= (x >> 29) & 0x5555555555555555ull;
  x ^= (x << 17) & 0x71D67FFFEDA60000ull;
  x ^= (x << 37) & 0xFFF7EEE000000000ull;
  x ^= x >> 43;
  return x;
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps reaches both 0 and 1 exactly.
  const std::uint32_t bits = static_cast<std::uint32_t>(Bits() >> 40);
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  const float v = min + (max - min) * Value();
  return std::clamp(v, min, max);
}

std::uint64_t Random::Below(std::uint64_t span) {
  // Draws from the lowest 2^64 mod span values are drawn again, so every remainder is equally
  // likely; that happens less than once in 2^32 draws for any int range.
  const std::uint64_t rejected = (0 - span) % span;
  for (;;) {
    const std::uint64_t x = Bits();
    if (x >= rejected) return x % span;
  }
}

int Random::IntInclusive(int min, int max) {
  if (max < min) std::swap(min, max);
  const std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min)) + 1u;  // up to 2^32
  return static_cast<int>(std::int64_t(min) + std::int64_t(Below(span)));
}

int Random::IntExclusiveTop(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - std::int64_t(min));
  return static_cast<int>(std::int64_t(min) + std::int64_t(Below(span)));
}

bool Random::Chance(float probability) { return probability >= 1.0f || Value() < probability; }

}  // namespace eng
