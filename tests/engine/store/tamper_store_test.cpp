/*
 * Tests a layer that adds tamper evidence to a key-value store. A set made through the layer puts
 * the value into the plain store in readable form, together with a keyed code under a second key,
 * and Verify later checks one against the other. Tests write on one side and read on the other, so
 * an edit made directly in the plain store plays the part of a changed save. Verification is a
 * separate question: the getters return an edited value as it is.
 */
#include "engine/store/tamper_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

struct TamperStoreTest : ::testing::Test {
  // tamper is built on plain, so plain has to be declared first. gtest makes a new fixture for
  // each test, so the secret differs from test to test and no expected code can be spelled out.
  MemoryStore plain;
  TamperStore tamper{plain, RandomSecret()};
  LogCapture log;
};

TEST_F(TamperStoreTest, WritesIntsAndBoolsAsThePlainIntegers) {
  tamper.SetInt("LevelNo", 8);
  tamper.SetInt("Coin", kMin);
  tamper.SetBool("Tutorial", false);
  tamper.SetBool("Flag", true);
  EXPECT_EQ(plain.GetInt("LevelNo", -5), 8);
  EXPECT_EQ(plain.GetInt("Coin", -5), kMin);
  EXPECT_EQ(plain.GetInt("Tutorial", -5), 0);
  EXPECT_EQ(plain.GetInt("Flag", -5), 1);
  // And what the plain store writes, the layer reads unchanged.
  plain.SetInt("Coin", 50);
  // Coin was last set through the layer to kMin, so its code no longer fits the 50; the get
  // returns 50 all the same.
  EXPECT_EQ(tamper.GetInt("Coin", 0), 50);
  EXPECT_EQ(tamper.GetInt("Missing", 50), 50);
  plain.SetFloat("Float", 1.0f);
  EXPECT_EQ(tamper.GetInt("Float", 3), 3);
}

TEST_F(TamperStoreTest, ReadsABoolAsTrueExactlyWhenThePlainIntIsOne) {
  const struct {
    std::optional<int> stored;  // nothing: key missing
    bool def;
    bool want;
  } cases[] = {
      {std::nullopt, true, true}, {std::nullopt, false, false}, {1, true, true},   {1, false, true},
      {0, true, false},           {0, false, false},            {-1, true, false}, {-1, false, false},
      {2, true, false},           {2, false, false},            {kMin, true, false},
  };
  // A new pair of stores for each case keeps the missing key truly missing. The default decides
  // only there: a stored -1, 2 or kMin reads as false even when the default is true.
  for (const auto& c : cases) {
    MemoryStore s;
    TamperStore t(s, RandomSecret());
    if (c.stored) s.SetInt("Tutorial", *c.stored);
    EXPECT_EQ(t.GetBool("Tutorial", c.def), c.want)
        << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing") << ", default " << c.def;
  }
  // A value of another type reads as missing: the default decides.
  plain.SetString("Text", "1");
  EXPECT_TRUE(tamper.GetBool("Text", true));
  EXPECT_FALSE(tamper.GetBool("Text", false));
}

TEST_F(TamperStoreTest, EncodesIntArraysAsDecimalsEachFollowedByABar) {
  const struct {
    std::vector<int> values;
    const char* text;
  } cases[] = {
      {{0, 0, 0, 0, 1}, "0|0|0|0|1|"},
      {{}, ""},
      {{7}, "7|"},
      {{-1, 12, -30, 0}, "-1|12|-30|0|"},
      {{kMin, kMax}, "-2147483648|2147483647|"},
  };
  // The bar ends a number instead of separating two, so an empty array is "" and {7} is "7|". The
  // fallback {9} equals none of the cases, so the empty array is seen to be read and not
  // defaulted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    tamper.SetIntArray("ScrapersData", c.values);
    EXPECT_EQ(plain.GetString("ScrapersData", "?"), c.text);
    EXPECT_EQ(tamper.GetIntArray("ScrapersData", {9}), c.values);
    // Written through the plain store, read through the layer.
    plain.SetString("Other", c.text);
    EXPECT_EQ(tamper.GetIntArray("Other", {9}), c.values);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TamperStoreTest, ReadsSignsAndLeadingZerosAsDecimal) {
  // A leading zero does not mean octal: -012 is -12, not -10.
  plain.SetString("A", "007|-0|+5|-012|");
  EXPECT_EQ(tamper.GetIntArray("A"), (std::vector<int>{7, 0, 5, -12}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TamperStoreTest, ReadsAMalformedArrayAsTheDefaultWithAWarning) {
  const std::vector<int> def = {0, 0, 0, 0, 1};
  const char* cases[] = {
      "1|2", "12",   // no final bar
      "1||2|",       // an empty piece
      "|",           // one empty piece
      "a|",          "1|x|", "1.5|", " 1|", "1 |", "0x10|", "-|", "+|", "+-1|", "--1|",
      "2147483648|",  // one past the top of 32 bits
      "-2147483649|", "99999999999999999999999|",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Clearing gives a count that belongs to this text alone: exactly one warning. One bad piece
    // rejects the whole array, so "1|x|" yields def and not a list with the 1.
    log.Clear();
    plain.SetString("ScrapersData", text);
    EXPECT_EQ(tamper.GetIntArray("ScrapersData", def), def);
    EXPECT_EQ(log.Find(LogLevel::Warning, "\"ScrapersData\"").size(), 1u);
    EXPECT_EQ(plain.GetString("ScrapersData"), text);  // left as it is
  }
  log.Clear();
  plain.SetInt("ScrapersData", 5);
  EXPECT_EQ(tamper.GetIntArray("ScrapersData", def), def);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"ScrapersData\""));
  log.Clear();
  EXPECT_EQ(tamper.GetIntArray("Missing", def), def);
  EXPECT_TRUE(log.Lines().empty());  // missing is normal, not malformed
}

TEST_F(TamperStoreTest, WritesAVerificationEntryThatMatchesTheValue) {
  tamper.SetInt("LevelNo", 4);
  tamper.SetBool("Tutorial", true);
  tamper.SetIntArray("ScrapersData", std::vector<int>{1, 0, -1});
  for (const char* key : {"LevelNo", "Tutorial", "ScrapersData"}) {
    SCOPED_TRACE(key);
    std::string mac = plain.GetString(TamperStore::VerificationKey(key), "");
    EXPECT_EQ(mac.size(), 64u);
    EXPECT_EQ(mac.find_first_not_of("0123456789abcdef"), std::string::npos) << mac;
    EXPECT_TRUE(tamper.Verify(key));
  }
  EXPECT_FALSE(plain.HasKey("LevelNo__hmac"));
  EXPECT_NE(TamperStore::VerificationKey("LevelNo"), "LevelNo");

  // An edit through the plain store no longer verifies; a new set through the layer does again.
  plain.SetInt("LevelNo", 99);
  EXPECT_FALSE(tamper.Verify("LevelNo"));
  plain.SetString("ScrapersData", "5|5|5|");
  EXPECT_FALSE(tamper.Verify("ScrapersData"));
  plain.SetString("Tutorial", "1");  // same digits, another type
  EXPECT_FALSE(tamper.Verify("Tutorial"));
  tamper.SetInt("LevelNo", 99);
  EXPECT_TRUE(tamper.Verify("LevelNo"));
  // Values written only through the plain store have nothing to verify against.
  plain.SetInt("Mute", 1);
  EXPECT_FALSE(tamper.Verify("Mute"));
  EXPECT_FALSE(tamper.Verify("Missing"));
}

TEST_F(TamperStoreTest, SignsTheKeyAndTheValueWithTheInstallSecret) {
  MemoryStore otherPlain;
  TamperStore other(otherPlain, RandomSecret());
  tamper.SetInt("Coin", 10);
  // Same key and same value as in the first store, so only the secret can make the two codes
  // differ.
  other.SetInt("Coin", 10);
  const std::string key = TamperStore::VerificationKey("Coin");
  EXPECT_NE(plain.GetString(key), otherPlain.GetString(key));

  // Copying one install's entries into another does not verify there.
  otherPlain.SetString(key, plain.GetString(key));
  EXPECT_FALSE(other.Verify("Coin"));
  // Nor does moving a value and its entry to another key.
  tamper.SetInt("INC_Levels0", 3);
  // Both keys hold 3, so a refusal here shows that the key is part of what is signed.
  plain.SetInt("INC_Levels1", 3);
  plain.SetString(TamperStore::VerificationKey("INC_Levels1"),
                  plain.GetString(TamperStore::VerificationKey("INC_Levels0")));
  EXPECT_FALSE(tamper.Verify("INC_Levels1"));
  // The same secret on a fresh store reproduces the entry.
  InstallSecret s = RandomSecret();
  // The code depends on secret, key and value alone, with no random part or counter. The layers
  // are temporaries, so what they set must already be in a and b when they are gone.
  MemoryStore a, b;
  TamperStore(a, s).SetInt("Coin", 10);
  TamperStore(b, s).SetInt("Coin", 10);
  EXPECT_EQ(a.GetString(key), b.GetString(key));
  TamperStore(b, s).SetInt("Coin", 11);
  EXPECT_NE(a.GetString(key), b.GetString(key));
}

TEST(TamperStore, WorksOverTheSqliteStoreAcrossARestart) {
  eng::testing::TempDir dir;
  const InstallSecret secret = RandomSecret();
  {
    auto r = SqliteStore::Open(dir / "save.db");
    ASSERT_TRUE(r.store) << r.error;
    TamperStore t(*r.store, secret);
    t.SetIntArray("ScrapersData", std::vector<int>{0, 0, 0, 0, 1});
    t.SetBool("Tutorial", false);
  }
  auto r = SqliteStore::Open(dir / "save.db");
  ASSERT_TRUE(r.store) << r.error;
  // Must be the secret of the first run, as a fresh one would make both Verify calls fail. The
  // true default below makes the stored false visible.
  TamperStore t(*r.store, secret);
  EXPECT_EQ(r.store->GetString("ScrapersData"), "0|0|0|0|1|");
  EXPECT_EQ(t.GetIntArray("ScrapersData"), (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_FALSE(t.GetBool("Tutorial", true));
  EXPECT_TRUE(t.Verify("ScrapersData"));
  EXPECT_TRUE(t.Verify("Tutorial"));
}

}  // namespace
}  // namespace eng
