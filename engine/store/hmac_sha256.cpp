/*
 * Computes SHA-256 digests and the keyed HMAC signatures built on them. Update hands full 64-byte
 * blocks to Compress, which folds them into state_, and keeps the remainder in buffer_ for the
 * next call. Finish sends its padding through Update as well, so a hasher is spent once it has
 * answered. HmacKey holds two hashers that have already taken in the padded key, and Sign
 * continues from copies of them.
 */
#include "engine/store/hmac_sha256.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must stay within 1 to 31: a shift by 32 is undefined.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

constexpr std::size_t kBlock = 64;

}  // namespace

Sha256::Sha256()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

// Reads exactly 64 bytes from block, so callers pass full blocks only.
void Sha256::Compress(const std::uint8_t* block) {
  std::uint32_t w[64];
  // Each byte is widened before its shift; as a promoted int, 0x80 << 24 would not fit.
  for (int i = 0; i < 16; ++i)
    w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
           std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
  for (int i = 16; i < 64; ++i) {
    std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
  for (int i = 0; i < 64; ++i) {
    std::uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
    std::uint32_t ch = (e & f) ^ (~e & g);
    std::uint32_t t1 = h + s1 + ch + kRound[i] + w[i];
    std::uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
    std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
    std::uint32_t t2 = s0 + maj;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
  state_[5] += f;
  state_[6] += g;
  state_[7] += h;
}

// Between calls buffered_ stays below 64, so how the input is split does not change the digest.
// With 60 bytes held, 10 more complete a block with 4 and leave 6 buffered.
void Sha256::Update(std::span<const std::uint8_t> data) {
  totalBytes_ += data.size();
  std::size_t i = 0;
  if (buffered_ > 0) {
    std::size_t take = std::min(kBlock - buffered_, data.size());
    std::memcpy(buffer_.data() + buffered_, data.data(), take);
    buffered_ += take;
    i = take;
    if (buffered_ < kBlock) return;
    Compress(buffer_.data());
    buffered_ = 0;
  }
  // Full blocks are compressed straight from the caller's memory, without passing through buffer_.
  for (; i + kBlock <= data.size(); i += kBlock) Compress(data.data() + i);
  buffered_ = data.size() - i;
  if (buffered_ > 0) std::memcpy(buffer_.data(), data.data() + i, buffered_);
}

void Sha256::Update(std::string_view data) {
  Update(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

Sha256Digest Sha256::Finish() {
  // Taken before the padding goes through Update, which would add to totalBytes_.
  const std::uint64_t bits = totalBytes_ * 8;
  // Padding: a 1 bit, zeros up to 56 mod 64, then the message length in bits, big-endian.
  std::array<std::uint8_t, kBlock + 8> pad{};
  pad[0] = 0x80;
  // Brings the last block to 56 bytes, leaving 8 for the length. With 3 buffered, padLen is 53 and
  // one block ends the message; with 60 there is no room, so padLen is 60 and a second block
  // follows. The longest case, 56 buffered, needs 64 + 8 bytes, the size of pad.
  std::size_t padLen = (buffered_ < 56 ? 56 : 120) - buffered_;
  for (int i = 0; i < 8; ++i) pad[padLen + i] = std::uint8_t(bits >> (56 - 8 * i));
  // This ends on a block boundary, so nothing stays buffered and state_ is final.
  Update(std::span<const std::uint8_t>(pad.data(), padLen + 8));

  Sha256Digest out;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) out[4 * i + j] = std::uint8_t(state_[i] >> (24 - 8 * j));
  return out;
}

Sha256Digest Sha256::Hash(std::string_view data) {
  Sha256 h;
  h.Update(data);
  return h.Finish();
}

// A key of exactly 64 bytes is used as it is.
HmacKey::HmacKey(std::span<const std::uint8_t> key) {
  // Keys longer than a block are hashed first; shorter ones are zero-padded.
  std::array<std::uint8_t, kBlock> block{};
  if (key.size() > kBlock) {
    Sha256 kh;
    kh.Update(key);
    Sha256Digest d = kh.Finish();
    std::copy(d.begin(), d.end(), block.begin());
  } else {
    std::copy(key.begin(), key.end(), block.begin());
  }
  std::array<std::uint8_t, kBlock> ipad, opad;
  for (std::size_t i = 0; i < kBlock; ++i) {
    ipad[i] = block[i] ^ 0x36;
    opad[i] = block[i] ^ 0x5c;
  }
  // Each pad is one whole block, so it is compressed here and Sign never repeats that work.
  inner_.Update(ipad);
  outer_.Update(opad);
}

// Works on copies, so one key can sign many messages in any order.
Sha256Digest HmacKey::Sign(std::string_view message) const {
  Sha256 inner = inner_;
  inner.Update(message);
  const Sha256Digest innerDigest = inner.Finish();
  Sha256 outer = outer_;
  outer.Update(innerDigest);
  return outer.Finish();
}

Sha256Digest HmacSha256(std::span<const std::uint8_t> key, std::string_view message) {
  return HmacKey(key).Sign(message);
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0xf]);
  }
  return out;
}

}  // namespace eng
