/*
 * Checks a key-value store kept in string items, and the install secret beside it, against storage
 * held in memory. Each test owns an Items with the raw strings, a quota and a count of apply
 * calls; Open puts a new store over it, so opening the same Items again stands for a reload. Tests
 * write through one store, then look at the raw items or ask a second store, since the first also
 * answers with values it could not save.
 */
#include "engine/store/web_storage_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "engine/log/log.h"
#include "tests/engine/store/map_storage.h"

namespace eng {
namespace {

using testing::Items;
using testing::MapStorage;

// The returned store owns its MapStorage, but both work on the caller's items, so items has to
// outlive the store.
WebStorageStore Open(Items& items, std::string prefix = "shavings/save/") {
  return WebStorageStore(std::make_unique<MapStorage>(items), std::move(prefix));
}

std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

TEST(WebStorageStore, EveryValueComesBackBitForBitAfterAReload) {
  Items items;
  // The length 5 is given because the plain const char* constructor would stop at the NUL and keep
  // just "a".
  const std::string oddText("a\0b\xff\xc3", 5);  // NUL and broken UTF-8: kept as hex
  const std::string oddKey("k\xfe");
  {
    WebStorageStore store = Open(items);
    store.SetInt("LevelNo", 2);
    store.SetInt("Min", INT32_MIN);
    store.SetFloat("NaN", std::nanf("7"));
    store.SetFloat("NegZero", -0.0f);
    store.SetString("ScrapersData", "[1,0,2]");
    store.SetString("Turkish", "Sandık ışık");
    store.SetString("Odd", oddText);
    store.SetString(oddKey, "x");
    store.SetString("#hash", "y");
    store.SetString("Empty", "");
    store.SetInt("Coin", 10);
    store.SetString("Coin", "retyped");  // a later set of another type replaces the value
  }
  EXPECT_EQ(items.map.at("shavings/save/LevelNo"), "i2");
  EXPECT_EQ(items.map.at("shavings/save/Turkish"), "sSandık ışık");

  WebStorageStore again = Open(items);
  EXPECT_EQ(again.GetInt("LevelNo"), 2);
  EXPECT_EQ(again.GetInt("Min"), INT32_MIN);
  EXPECT_EQ(Bits(again.GetFloat("NaN")), Bits(std::nanf("7")));
  EXPECT_EQ(Bits(again.GetFloat("NegZero")), Bits(-0.0f));
  EXPECT_EQ(again.GetString("ScrapersData"), "[1,0,2]");
  EXPECT_EQ(again.GetString("Turkish"), "Sandık ışık");
  EXPECT_EQ(again.GetString("Odd"), oddText);
  EXPECT_EQ(again.GetString(oddKey), "x");
  EXPECT_EQ(again.GetString("#hash"), "y");
  EXPECT_TRUE(again.HasKey("Empty"));
  EXPECT_EQ(again.GetString("Coin"), "retyped");
  EXPECT_EQ(again.GetInt("Coin", -1), -1);  // another type answers the default
  EXPECT_EQ(again.TypeOf("Coin"), StoreType::String);
  EXPECT_EQ(again.TypeOf("NaN"), StoreType::Float);
  EXPECT_EQ(again.TypeOf("Missing"), std::nullopt);
  // Twelve sets touch eleven keys, as Coin is set twice. The store's own #mark item is not listed.
  EXPECT_EQ(again.Keys().size(), 11u);
}

TEST(WebStorageStore, SeesOnlyItsOwnPrefix) {
  Items items;
  items.map["other/app/Coin"] = "i99";
  // Shares shavings/ with the store but not the whole prefix, so it must not show up as a key.
  items.map["shavings/install.key"] = "00";
  Open(items, "shavings/save/").SetInt("Coin", 5);
  WebStorageStore other = Open(items, "shavings/other/");
  EXPECT_FALSE(other.HasKey("Coin"));
  EXPECT_TRUE(other.Keys().empty());
  EXPECT_EQ(Open(items).Keys(), std::vector<std::string>{"Coin"});
}

TEST(WebStorageStore, ADamagedItemReadsAsItsDefaultWithAWarningAndIsLeftInPlace) {
  // Each entry breaks the format in its own way: x12 has an unknown type letter, i has no digits,
  // i12a has text after the number, i99999999999 does not fit a 32-bit int, and zz is not
  // hexadecimal.
  const char* damaged[] = {"", "x12", "i", "i12a", "i99999999999", "f123", "fzzzzzzzz", "b0", "bzz"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    Items items;
    items.map["shavings/save/Coin"] = text;
    items.map["shavings/save/LevelNo"] = "i3";
    LogCapture log;
    WebStorageStore store = Open(items);
    EXPECT_EQ(store.GetInt("Coin", 7), 7);
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_EQ(store.GetInt("LevelNo"), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Coin\""));
    EXPECT_EQ(items.map.at("shavings/save/Coin"), text);
    store.SetInt("Coin", 1);  // the game's next write replaces it
    EXPECT_EQ(items.map.at("shavings/save/Coin"), "i1");
  }
}

// applyCalls tells one batched write from several: the lone set makes it 1, and the frame's three
// sets raise it only to 2. The inner commit returns true without writing; the outermost one
// writes.
TEST(WebStorageStore, AFramesSetsLandInOneCallAtItsCommitAndLoneSetsAtOnce) {
  Items items;
  WebStorageStore store = Open(items);
  store.SetInt("Coin", 50);  // no transaction: written at once
  EXPECT_EQ(items.map.at("shavings/save/Coin"), "i50");
  EXPECT_EQ(items.applyCalls, 1);

  store.BeginTransaction();
  store.SetInt("Coin", 40);
  store.SetInt("Coin", 30);
  store.BeginTransaction();  // nested: joins the outer one
  store.SetInt("buyCounter", 1);
  EXPECT_TRUE(store.CommitTransaction());
  EXPECT_EQ(store.GetInt("Coin"), 30) << "gets see what is not yet committed";
  EXPECT_TRUE(store.HasKey("buyCounter"));
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Coin", "buyCounter"}));
  EXPECT_EQ(items.map.at("shavings/save/Coin"), "i50");
  EXPECT_FALSE(items.map.count("shavings/save/buyCounter"));
  EXPECT_TRUE(store.CommitTransaction());
  EXPECT_EQ(items.applyCalls, 2) << "the frame's sets go in one call";
  EXPECT_EQ(items.map.at("shavings/save/Coin"), "i30");
  EXPECT_EQ(items.map.at("shavings/save/buyCounter"), "i1");

  store.BeginTransaction();  // a frame that sets nothing writes nothing
  EXPECT_TRUE(store.CommitTransaction());
  EXPECT_EQ(items.applyCalls, 2);
}

// The storage fills up part way through a frame's commit: the storage keeps the last whole
// commit, the game keeps playing on its values in memory, the player is told once, and the
// values are saved once there is room again.
TEST(WebStorageStore, ARefusedCommitIsTakenBackWholeKeptInMemoryAndRetried) {
  Items items;
  // The store has no value for this damaged item, so undoing a refused commit has to put back the
  // raw text, not something rebuilt from memory.
  items.map["shavings/save/Board"] = "x-damaged";
  LogCapture log;
  WebStorageStore store = Open(items);
  store.SetInt("Coin", 50);
  const auto before = items.map;

  // Of the frame's four items, written in key order, "Board" and "Coin" (no longer than they
  // were) fit; "LevelNo" is refused.
  items.quota = items.Used() + 5;
  store.BeginTransaction();
  // Board shrinks from nine characters to eight and Coin stays at three, so both fit where they
  // were. LevelNo needs a whole new key besides its two-character value, more than the room left.
  store.SetString("Board", "[2,0,0]");
  store.SetInt("Coin", 10);
  store.SetInt("LevelNo", 5);
  store.SetInt("Tier", 3);
  EXPECT_FALSE(store.CommitTransaction());
  EXPECT_TRUE(store.failing());
  EXPECT_EQ(items.map, before) << "no part of the frame stays in the storage";
  EXPECT_EQ(store.GetInt("Coin"), 10);
  EXPECT_EQ(store.GetString("Board"), "[2,0,0]");
  EXPECT_EQ(store.notices(), std::vector<StoreNotice>{StoreNotice::CannotSaveStorageFull}) << "the storage's reason";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"LevelNo\""));

  // Frames without sets do not knock again; a frame with a set does, and is refused quietly.
  const int calls = items.applyCalls;
  store.BeginTransaction();
  EXPECT_FALSE(store.CommitTransaction());
  EXPECT_EQ(items.applyCalls, calls);
  items.quota = 0;
  store.BeginTransaction();
  store.SetInt("Coin", 11);
  EXPECT_FALSE(store.CommitTransaction());
  EXPECT_EQ(items.map, before);
  EXPECT_EQ(store.notices().size(), 1u) << "raised once per run of refusals";

  items.quota = std::numeric_limits<std::size_t>::max();
  store.Checkpoint();  // a pause tries again
  EXPECT_FALSE(store.failing());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "again"));
  // One checkpoint saves what both refused frames left behind: Coin has the second frame's 11, the
  // other three keys come from the first.
  WebStorageStore reloaded = Open(items);
  EXPECT_EQ(reloaded.GetInt("Coin"), 11);
  EXPECT_EQ(reloaded.GetInt("LevelNo"), 5);
  EXPECT_EQ(reloaded.GetString("Board"), "[2,0,0]");
  EXPECT_EQ(reloaded.GetInt("Tier"), 3);
}

TEST(WebStorageStore, ARefusedLoneSetHoldsInMemoryAndLandsAtTheNextCheckpoint) {
  Items items;
  WebStorageStore store = Open(items);
  items.quota = 0;
  LogCapture log;
  store.SetInt("Coin", 40);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Coin\""));
  EXPECT_EQ(store.GetInt("Coin"), 40);
  // Asks a new store, because the first would answer from memory.
  EXPECT_FALSE(Open(items).HasKey("Coin"));
  store.BeginTransaction();
  store.Checkpoint();  // never inside a frame
  items.quota = std::numeric_limits<std::size_t>::max();
  // False here means that an earlier set is still unsaved, not that this frame's own sets were
  // refused.
  EXPECT_FALSE(store.CommitTransaction()) << "a frame without sets does not try again";
  EXPECT_FALSE(Open(items).HasKey("Coin"));
  store.Checkpoint();
  EXPECT_EQ(Open(items).GetInt("Coin"), 40);
}

// The mark is what tells a cleared storage from one never written: once it has been set and is
// gone, the store refuses to write. Otherwise the next load would find Coin 920 without LevelNo, a
// mix of old progress and a fresh start.
TEST(WebStorageStore, AStorageClearedWhileOpenTakesNoMoreWritesSoTheNextLoadIsAFirstLaunch) {
  Items items;
  items.map["shavings/save/LevelNo"] = "i7";  // saved before the store marked its storage
  items.map["shavings/save/Coin"] = "i900";
  WebStorageStore store = Open(items);
  store.SetInt("Coin", 910);  // the first write marks the storage
  EXPECT_EQ(items.map.count("shavings/save/#mark"), 1u);
  EXPECT_EQ(Open(items).Keys(), (std::vector<std::string>{"Coin", "LevelNo"})) << "the mark is no value";

  LogCapture log;
  items.map.clear();  // the player clears the site's data with the game open
  store.BeginTransaction();
  store.SetInt("Coin", 920);
  store.SetInt("Upgrade", 1);
  EXPECT_FALSE(store.CommitTransaction());
  EXPECT_TRUE(items.map.empty()) << "no later change lands over the cleared storage";
  EXPECT_EQ(store.GetInt("LevelNo"), 7) << "this session plays on";
  EXPECT_EQ(store.notices(), std::vector<StoreNotice>{StoreNotice::CannotSave}) << "the clearing, not the storage, refuses";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cleared"));
  // A checkpoint saves refused values once a full storage has room, but not after a clearing.
  store.Checkpoint();  // a pause, then more play: still nothing
  store.SetInt("Coin", 930);
  EXPECT_TRUE(items.map.empty());
  EXPECT_TRUE(Open(items).Keys().empty());
}

TEST(WebStorageStore, AStorageFoundFullIsReportedOnceAtOpenAndSavesOnceThereIsRoom) {
  Items items;
  items.map["shavings/save/LevelNo"] = "i7";
  items.quota = items.Used();
  WebStorageStore store = Open(items);
  LogCapture log;
  // Starts the run of refusals before any write, so the refused set below adds no second notice
  // and the plain CannotSave stands, not CannotSaveStorageFull.
  store.ReportCannotSave("full at open");
  EXPECT_EQ(store.GetInt("LevelNo"), 7) << "the saved game is read";
  store.SetInt("Coin", 40);
  EXPECT_EQ(store.notices(), std::vector<StoreNotice>{StoreNotice::CannotSave}) << "told once, at open";
  EXPECT_FALSE(Open(items).HasKey("Coin"));
  items.quota = std::numeric_limits<std::size_t>::max();
  store.Checkpoint();
  EXPECT_FALSE(store.failing());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "again"));
  EXPECT_EQ(Open(items).GetInt("Coin"), 40);
}

TEST(StoredSecret, IsMadeOnceKeptAndReplacedWhenDamaged) {
  Items items;
  LogCapture log;
  MapStorage storage(items);
  const InstallSecret first = LoadOrCreateStoredSecret(storage, "shavings/install.key");
  EXPECT_EQ(items.map.at("shavings/install.key").size(), 64u);
  EXPECT_EQ(LoadOrCreateStoredSecret(storage, "shavings/install.key"), first);
  EXPECT_NE(LoadOrCreateStoredSecret(storage, "other/install.key"), first);
  EXPECT_TRUE(log.Lines().empty());

  // Damage is not repaired: a new secret takes the item's place, and the second load returning the
  // same one shows it was stored.
  for (const char* damaged : {"", "abc", "zz00000000000000000000000000000000000000000000000000000000000000"}) {
    items.map["shavings/install.key"] = damaged;
    const InstallSecret made = LoadOrCreateStoredSecret(storage, "shavings/install.key");
    EXPECT_NE(made, first);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "damaged"));
    EXPECT_EQ(LoadOrCreateStoredSecret(storage, "shavings/install.key"), made);
  }

  items.map.clear();
  // With the write refused, the caller still gets a secret, but nothing is stored, so a later
  // launch makes another.
  items.quota = 0;
  const InstallSecret session = LoadOrCreateStoredSecret(storage, "shavings/install.key");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "this session only"));
  EXPECT_NE(session, first);
}

}  // namespace
}  // namespace eng
