#pragma once
// SHA-256 (FIPS 180-4) and HMAC-SHA256 (RFC 2104), small and dependency-free: the
// tamper-evident layer signs saved values with them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace eng {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Incremental SHA-256: Update any number of times, then Finish once.
class Sha256 {
 public:
  Sha256();
  void Update(std::span<const std::uint8_t> data);
  void Update(std::string_view data);
  Sha256Digest Finish();

  static Sha256Digest Hash(std::string_view data);

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t totalBytes_ = 0;
};

// HMAC-SHA256 under one key, its padded key blocks hashed once here rather than per message.
class HmacKey {
 public:
  explicit HmacKey(std::span<const std::uint8_t> key);
  Sha256Digest Sign(std::string_view message) const;

 private:
  Sha256 inner_, outer_;  // each has taken in its padded key block
};

Sha256Digest HmacSha256(std::span<const std::uint8_t> key, std::string_view message);

// Lower-case hex, two characters per byte.
std::string ToHex(std::span<const std::uint8_t> bytes);

}  // namespace eng
