/*
 * Compares SHA-256 and HMAC-SHA-256 results, written as hex, with known digests. The inputs are
 * picked around the 64-byte block, where padding, buffering and key handling change course. The
 * hash is tried both in one call and in pieces fed to a running object, which must agree however
 * the input is cut.
 */
#include "engine/store/hmac_sha256.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace eng {
namespace {

std::string Hex(const Sha256Digest& d) { return ToHex(d); }

std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t v) { return std::vector<std::uint8_t>(n, v); }

// The empty text still gives one block of padding. The 56-byte text is short of a full block, yet
// its padding spills into a second one.
TEST(Sha256, MatchesFipsVectors) {
  EXPECT_EQ(Hex(Sha256::Hash("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Hex(Sha256::Hash("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Hex(Sha256::Hash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Hex(Sha256::Hash("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
                             "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu")),
            "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
}

// Lengths around the padding boundaries (55/56 bytes fit one length block or need another).
TEST(Sha256, PadsEveryLengthAroundABlockBoundary) {
  // Padding needs at least 9 bytes, a marker and an 8-byte length. So 55 + 9 = 64 just fills a
  // block while 56 needs a second, and 119 + 9 = 128 just fills two while 120 needs a third.
  const std::pair<std::size_t, const char*> cases[] = {
      {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {119, "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {120, "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
  };
  for (auto [n, want] : cases) EXPECT_EQ(Hex(Sha256::Hash(std::string(n, 'a'))), want) << n << " bytes";
}

TEST(Sha256, GivesTheSameDigestWhenFedInUnevenPieces) {
  // One million 'a' (FIPS 180-2), fed in pieces of 1, 2, ... 97 bytes, crossing blocks at odd places.
  Sha256 h;
  std::size_t fed = 0;
  // The step runs 1, 2, ... 97 and back to 1, since 97 % 97 + 1 = 1.
  for (std::size_t piece = 1; fed < 1000000; piece = piece % 97 + 1) {
    // The last piece is cut so that the total is exactly one million. One round of pieces is 4753
    // bytes; 210 rounds and the pieces 1 to 60 make 999960, so the next piece of 61 is cut to 40.
    std::size_t n = std::min(piece, 1000000 - fed);
    h.Update(std::string(n, 'a'));
    fed += n;
  }
  EXPECT_EQ(Hex(h.Finish()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(HmacSha256, MatchesRfc4231Vectors) {
  std::vector<std::uint8_t> counting(25);
  // The key is the 25 bytes 0x01 to 0x19 in order.
  std::iota(counting.begin(), counting.end(), std::uint8_t(1));
  const std::string jefe = "Jefe";
  // The keys fall on both sides of the 64-byte block. A shorter key is filled up with zeros and a
  // longer one is replaced by its hash, so both ways into the algorithm are run.
  const struct {
    std::vector<std::uint8_t> key;
    std::string data;
    const char* mac;
  } cases[] = {
      {Bytes(20, 0x0b), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {std::vector<std::uint8_t>(jefe.begin(), jefe.end()), "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {Bytes(20, 0xaa), std::string(50, '\xdd'), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {counting, std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      // Case 5 publishes only the first 128 bits; the rest is the full digest.
      {Bytes(20, 0x0c), "Test With Truncation", "a3b6167473100ee06e0c796c2955552bfa6f7c0a6a8aef8b93f860aab0cd20c5"},
      {Bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {Bytes(131, 0xaa),
       "This is a test using a larger than block-size key and a larger than block-size data. The key "
       "needs to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
      // A key of exactly one block is used as it is; one byte more is hashed first.
      {Bytes(64, 0xaa), "x", "ce3c639dcb9d8baae5d44c3b8b5e233faab4d1860e07489af5c84f213998bd79"},
      {Bytes(65, 0xaa), "x", "c2b9a0a013df029c7d812c5ac18388feef0194ee64fcc5f321d149c06137caa3"},
  };
  // Counting from 1 makes the first seven numbers match the RFC's own test cases; 8 and 9 are the
  // two keys at the block boundary.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Hex(HmacSha256(cases[i].key, cases[i].data)), cases[i].mac) << "case " << i + 1;
}

}  // namespace
}  // namespace eng
