#include "engine/store/web_storage_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "engine/log/log.h"

namespace eng {
namespace {

// The browser's localStorage as a shared map; `refuse` plays a full or switched-off storage.
struct Items {
  std::map<std::string, std::string, std::less<>> map;
  bool refuse = false;
};

class MapStorage final : public StringStorage {
 public:
  explicit MapStorage(Items& items) : items_(items) {}
  std::optional<std::string> Get(std::string_view key) const override {
    auto it = items_.map.find(key);
    if (it == items_.map.end()) return std::nullopt;
    return it->second;
  }
  bool Set(std::string_view key, std::string_view value) override {
    if (items_.refuse) return false;
    items_.map[std::string(key)] = std::string(value);
    return true;
  }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    for (const auto& [k, v] : items_.map) keys.push_back(k);
    return keys;
  }

 private:
  Items& items_;
};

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
  EXPECT_EQ(again.Keys().size(), 11u);
}

TEST(WebStorageStore, SeesOnlyItsOwnPrefix) {
  Items items;
  items.map["other/app/Coin"] = "i99";
  items.map["shavings/install.key"] = "00";
  Open(items, "shavings/save/").SetInt("Coin", 5);
  WebStorageStore other = Open(items, "shavings/other/");
  EXPECT_FALSE(other.HasKey("Coin"));
  EXPECT_TRUE(other.Keys().empty());
  EXPECT_EQ(Open(items).Keys(), std::vector<std::string>{"Coin"});
}

TEST(WebStorageStore, ADamagedItemReadsAsItsDefaultWithAWarningAndIsLeftInPlace) {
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

TEST(WebStorageStore, ARefusedWriteIsAnErrorAndHoldsForTheSession) {
  Items items;
  WebStorageStore store = Open(items);
  items.refuse = true;
  LogCapture log;
  store.SetInt("Coin", 40);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Coin\""));
  EXPECT_EQ(store.GetInt("Coin"), 40);
  EXPECT_FALSE(Open(items).HasKey("Coin"));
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

  for (const char* damaged : {"", "abc", "zz00000000000000000000000000000000000000000000000000000000000000"}) {
    items.map["shavings/install.key"] = damaged;
    const InstallSecret made = LoadOrCreateStoredSecret(storage, "shavings/install.key");
    EXPECT_NE(made, first);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "damaged"));
    EXPECT_EQ(LoadOrCreateStoredSecret(storage, "shavings/install.key"), made);
  }

  items.refuse = true;
  items.map.clear();
  const InstallSecret session = LoadOrCreateStoredSecret(storage, "shavings/install.key");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "this session only"));
  EXPECT_NE(session, first);
}

}  // namespace
}  // namespace eng
