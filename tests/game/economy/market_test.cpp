/*
 * Checks the in-game market from its item data up to the clicked buttons. The scene tests seed a
 * coin balance, build the market under a canvas and run one frame, in which the rows are made from
 * a template; they then read labels, colours and coins back, by direct clicks or by fed pointer
 * input. The authoring tests work on a bare manager and run no frame, as the toggles act directly
 * on its list of items. The loading tests write JSON into scratch directories and compare the
 * result, or the text of the error, with what is expected.
 */
#include "game/economy/market_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/level_system.h"
#include "game/economy/market_data.h"
#include "game/economy/market_item.h"
#include "game/ui/menu_manager.h"
#include "tests/game/support/coin_scene.h"
#include "tests/game/tuning/tuning_test_dir.h"
#include "tests/support/data_file_test.h"

namespace {

using eng::testing::DataErrorOf;
using eng::testing::WriteBytes;
using ValueType = MarketItem::ValueType;

// Fills both value fields whatever the type, so a test can put a decoy in the field that should
// not be shown. No effect is set here; tests that need one assign it afterwards.
MarketItem Item(std::string name, int price, ValueType type = ValueType::Float, float f = 0, int i = 0, int level = 1) {
  MarketItem m;
  m.name = std::move(name);
  m.price = price;
  m.valueType = type;
  m.valueFloat = f;
  m.valueInt = i;
  m.level = level;
  return m;
}

// The market in a scene of its own, with the coin holder and the coin label.
struct Market : ::testing::Test {
  // Members are built in the order they are declared: coinScene needs the engine's scene, and
  // coinLabel and levels are copied out of coinScene, so this order must stay.
  eng::Engine engine;
  eng::LogCapture log;
  eng::testing::CoinScene coinScene{engine.scene()};
  eng::TextLabel* coinLabel = coinScene.coinLabel;
  LevelSystem* levels = coinScene.levels;
  eng::GameObject* canvas = nullptr;
  MarketManager* market = nullptr;

  void SetUp() override {
    auto& s = engine.scene();
    canvas = &s.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::RectNode>().Stretch();
  }

  // Sets the balance and the items, then builds the market. The coins are stored before the coin
  // scene wakes, so that the balance in play starts from them.
  MarketManager& Open(int coins, std::vector<MarketItem> items) {
    engine.tamperStore().SetInt("Coin", coins);
    coinScene.Wake();
    MarketAssets assets;
    assets.marketItems = std::move(items);
    market = &BuildMarket(engine.scene(), *canvas, assets);
    // The rows come into being in this frame, not in BuildMarket, so RowOf and PurchaseButtonOf
    // are of use only after it.
    engine.Frame();
    return *market;
  }

  void ShowPanel() { market->gameObject().Find("Market")->RequireComponent<eng::Button>().Click(); }
  // Goes down by position: the panel is the first child of the market, and the holder lies three
  // first children below it. A new sibling placed ahead of one of these would lead this to the
  // wrong object.
  eng::GameObject& Holder() { return market->gameObject().child(0).child(0).child(0).child(0); }
  std::string Text(const eng::GameObject& row, const char* child) {
    return row.Find(child)->RequireComponent<eng::TextLabel>().text();
  }
  void Press(eng::Button& button) {  // the real pointer, at the centre of the button
    const eng::Vec2 centre = button.gameObject().RequireComponent<eng::RectNode>().screenRect().center();
    // Down and up get a frame each, so the press and the release are handled one after the other.
    // Unlike Click(), this also depends on where the button lies on the screen.
    engine.input().FeedPointerDown(centre);
    engine.Frame();
    engine.input().FeedPointerUp(centre);
    engine.Frame();
  }
};

TEST_F(Market, RowsFollowTheTemplateNamedAfterTheUpperCasedItem) {
  // Each item carries a decoy: the sword is a Float with 9 in its int field, the axe an Int with
  // 2.5 in its float field. The rows must show 1.5 and 7.
  Open(0, {Item("sword", 100, ValueType::Float, 1.5f, 9, 2), Item("Axe", 40, ValueType::Int, 2.5f, 7, 3)});
  eng::GameObject& holder = Holder();
  // Two items and the template make three children, so the row of item i is child i + 1, and
  // RowOf(1) is child 2.
  ASSERT_EQ(holder.childCount(), 3);
  EXPECT_EQ(holder.child(0).name(), "ItemRow") << "the template stays as the first row";
  const eng::GameObject& sword = holder.child(1);
  EXPECT_EQ(sword.name(), "SWORD_Item");
  EXPECT_EQ(Text(sword, "Name"), "sword");
  EXPECT_EQ(Text(sword, "Price"), "100");
  EXPECT_EQ(Text(sword, "Value"), "1.5");
  EXPECT_EQ(Text(sword, "Level"), "2");
  const eng::GameObject& axe = holder.child(2);
  EXPECT_EQ(axe.name(), "AXE_Item");
  EXPECT_EQ(Text(axe, "Value"), "7");
  EXPECT_EQ(market->RowOf(1), &axe);

  // The rows are laid out one below the other, so each button is pressed on its own.
  const float y0 = holder.child(0).RequireComponent<eng::RectNode>().screenRect().center().y;
  const float y1 = sword.RequireComponent<eng::RectNode>().screenRect().center().y;
  const float y2 = axe.RequireComponent<eng::RectNode>().screenRect().center().y;
  // Screen y grows upwards, so a lower row has a smaller y.
  EXPECT_GT(y0, y1);
  EXPECT_GT(y1, y2);
  const eng::Rect screen{{0, 0}, {720, 1280}};
  for (int i : {0, 1}) {
    const eng::Rect r = market->PurchaseButtonOf(i)->gameObject().RequireComponent<eng::RectNode>().screenRect();
    EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << i;
    // y1 - y2 is the distance from one row to the next. A button taller than that would reach into
    // a neighbouring row and could take its press.
    EXPECT_LT(r.max.y - r.min.y, y1 - y2) << "a row's button stays within its row";
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Market, CoinsEqualToThePriceBuyAndLeaveZeroThenTheNextPressLogsNotEnoughMoney) {
  Open(100, {Item("sword", 100), Item("shield", 30)});
  // The button exists while the panel is closed, but Click() reports false and buys nothing: the
  // full 100 coins are still there for the press below.
  EXPECT_FALSE(market->PurchaseButtonOf(0)->Click()) << "the panel starts closed";
  ShowPanel();
  eng::Button* buy = market->PurchaseButtonOf(0);
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->gameObject().name(), "PurchaseButton");

  Press(*buy);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(engine.store().GetInt("Coin", -1), 0);
  EXPECT_EQ(levels->Coin(), 0);
  EXPECT_EQ(coinLabel->text(), "0");
  EXPECT_TRUE(log.Find(eng::LogLevel::Error, "Yeterli para yok!").empty());

  // The sword has no effect, so the first purchase does not mark it as owned and this press gets
  // as far as the price check: 0 coins against 100 logs the error and leaves the balance alone.
  Press(*buy);
  EXPECT_EQ(log.Find(eng::LogLevel::Error, "Yeterli para yok!").size(), 1u);
  EXPECT_EQ(engine.store().GetInt("Coin", -1), 0);
  EXPECT_EQ(levels->Coin(), 0);
}

TEST_F(Market, APurchaseChangesNothingButTheCoins) {
  Open(500, {Item("sword", 120, ValueType::Float, 1.5f, 0, 2)});
  // Taken after Open, when "Coin" is already stored, so a key added by a purchase, such as a
  // record of ownership, would show up as a difference.
  const std::vector<std::string> keysBefore = engine.store().Keys();
  const nlohmann::ordered_json itemBefore = market->marketItems[0].ToJson();
  ShowPanel();
  market->PurchaseButtonOf(0)->Click();
  market->marketItems[0].Buy();  // the item's own purchase goes the same way
  // Both ways of buying charge the price: 500 - 120 - 120 = 260. The second sale goes through
  // because an item without an effect can be bought again.
  EXPECT_EQ(levels->Coin(), 260);
  EXPECT_EQ(market->marketItems[0].ToJson(), itemBefore);
  EXPECT_EQ(Text(*market->RowOf(0), "Level"), "2");
  EXPECT_EQ(engine.store().Keys(), keysBefore) << "only \"Coin\" (and its verification) is written";
  EXPECT_EQ(market->PurchaseButtonOf(1), nullptr);
}

TEST_F(Market, EachCardShowsItsIconItsEffectInWordsAndItsPriceAndAnOwnedCardSaysSo) {
  MarketItem health = Item("Blade", 150, ValueType::Int, 0, 10);
  health.effect = UpgradeEffect::ScraperHealth;
  health.itemSprite = "Icon_Blade";
  MarketItem coins = Item("Saw", 90, ValueType::Float, 2.5f);
  coins.effect = UpgradeEffect::Payout;
  // A negative value brings its own minus sign and must not get the plus put before the others: -5
  // reads "-5% BOSS HIT".
  MarketItem weaker = Item("Rust", 10, ValueType::Int, 0, -5);
  weaker.effect = UpgradeEffect::BossDamage;
  Open(1000, {health, coins, weaker, Item("Trinket", 5)});
  EXPECT_FALSE(Holder().child(0).activeSelf()) << "the template is no card: no header row, no BUY of its own";
  struct Case {
    int row;
    const char* effect;
  };
  // The words are made of sign, value, percent and the effect's label. The last item has no
  // effect, so its text is empty.
  for (Case c : {Case{0, "+10% HEALTH"}, Case{1, "+2.5% COINS"}, Case{2, "-5% BOSS HIT"}, Case{3, ""}})
    EXPECT_EQ(Text(*market->RowOf(c.row), "Effect"), c.effect) << c.row;
  eng::GameObject& card = *market->RowOf(0);
  EXPECT_EQ(card.Find("Icon")->RequireComponent<eng::Image>().sprite, eng::TextureHandle("Icon_Blade"));
  EXPECT_EQ(Text(card, "Price"), "150");
  EXPECT_TRUE(card.Find("CoinIcon")->activeSelf());

  // The panel has to be open, or the pointer press would not reach the button.
  ShowPanel();
  Press(*market->PurchaseButtonOf(0));
  EXPECT_EQ(levels->Coin(), 850);
  EXPECT_EQ(Text(card, "Price"), MarketManager::OwnedText());
  EXPECT_FALSE(card.Find("CoinIcon")->activeSelf()) << "no price, no coin";
  EXPECT_FALSE(card.Find("PurchaseButton/Caption")->activeSelf()) << "no BUY on what is owned";
  // This item has an effect, so one purchase makes it owned and its button stops working, unlike
  // the items without an effect in the tests above.
  EXPECT_FALSE(market->PurchaseButtonOf(0)->IsClickable());
  EXPECT_EQ(Text(*market->RowOf(1), "Price"), "90") << "the other cards keep their prices";
}

TEST_F(Market, AnOpenListShowsWhichCardsTheCoinsCover) {
  Open(100, {Item("sword", 150), Item("shield", 90)});
  ShowPanel();
  // The colours are read only after a frame has run with the panel open.
  engine.Frame();
  // Both lambdas look the colour up anew at each call, so they can be used again after the
  // purchase.
  auto look = [&](int row) { return market->PurchaseButtonOf(row)->gameObject().RequireComponent<eng::Image>().color; };
  auto price = [&](int row) { return market->RowOf(row)->Find("Price")->RequireComponent<eng::TextLabel>().color; };
  EXPECT_EQ(look(0), MarketManager::kCannotBuyColor);
  EXPECT_EQ(price(0), MarketManager::kShortText);
  EXPECT_EQ(look(1), MarketManager::kBuyColor);
  EXPECT_EQ(price(1), MarketManager::kWhiteText);
  // The shield has no effect and stays on sale after being bought. Its colour therefore follows
  // the balance, 100 - 90 = 10 against a price of 90, and not ownership.
  Press(*market->PurchaseButtonOf(1));  // 10 coins left: the shield is out of reach now too
  EXPECT_EQ(levels->Coin(), 10);
  EXPECT_EQ(look(1), MarketManager::kCannotBuyColor);
}

TEST_F(Market, TheCloseControlAndAPressOutsideTheCardCloseItAndAPressOnTheCardDoesNot) {
  Open(0, {Item("sword", 100)});
  eng::GameObject& panel = market->gameObject().child(0);
  const eng::Rect card = panel.Find("SafeArea/Scroll View")->RequireComponent<eng::RectNode>().screenRect();
  // Like Press, but at a free point, for places where there is no button.
  auto tap = [&](eng::Vec2 at) {
    engine.input().FeedPointerDown(at);
    engine.Frame();
    engine.input().FeedPointerUp(at);
    engine.Frame();
  };
  ShowPanel();
  tap({card.min.x + 20, card.center().y});  // on the card, beside the list
  EXPECT_TRUE(panel.activeSelf());
  Press(panel.Find("SafeArea/Scroll View/MarketClose")->RequireComponent<eng::Button>());
  EXPECT_FALSE(panel.activeSelf());
  ShowPanel();
  // Half of the card's lower edge lies midway between the bottom of the screen, at 0, and the
  // card.
  tap({card.center().x, card.min.y / 2});  // below the card
  EXPECT_FALSE(panel.activeSelf());
}

// Takes away one required child of the template at a time and expects one error with its name and
// no half-built row.
TEST_F(Market, ARowTemplateWithoutItsNamedChildrenBuildsNoRowAndSaysWhich) {
  for (const char* missing : {"Name", "Price", "Value", "Level", "PurchaseButton"}) {
    SCOPED_TRACE(missing);
    // A new engine for each name, because the rows are built in the first frame and the template
    // must be whole again before the next child is renamed.
    eng::Engine fresh;
    eng::LogCapture capture;
    auto& canvasObject = fresh.scene().CreateObject("Canvas");
    canvasObject.AddComponent<eng::Canvas>();
    MarketAssets assets;
    assets.marketItems = {Item("sword", 1)};
    MarketManager& m = BuildMarket(fresh.scene(), canvasObject, assets);
    eng::GameObject& row = m.gameObject().child(0).child(0).child(0).child(0).child(0);
    // Must come between BuildMarket and the first frame: later, the row would already have been
    // made from the intact template.
    row.Find(missing)->SetName("Renamed");
    fresh.Frame();
    EXPECT_EQ(capture.Find(eng::LogLevel::Error, std::string("no child \"") + missing + "\"").size(), 1u);
    // Just the template is left in the holder.
    EXPECT_EQ(row.parent()->childCount(), 1);
    EXPECT_EQ(m.RowOf(0), nullptr);
  }

  eng::Engine fresh;
  eng::LogCapture capture;
  auto& bare = fresh.scene().CreateObject("MarketManager");
  // Here the hierarchy ends at the panel, so there is no list holder to reach. The manager must
  // log that once instead of failing on the missing children.
  fresh.scene().CreateObject("Panel", &bare);
  bare.AddComponent<MarketManager>().marketItems = {Item("sword", 1)};
  fresh.Frame();
  EXPECT_EQ(capture.Find(eng::LogLevel::Error, "the list holder").size(), 1u);
}

// valueType picks which of the two fields Value() and SetValue() use. Setting a value of the other
// type throws and leaves both fields as they were.
TEST(MarketItemValue, ReadsAndWritesTheFieldOfItsTypeOnly) {
  MarketItem m = Item("sword", 0, ValueType::Int, 2.5f, 7);
  EXPECT_EQ(std::get<int>(m.Value()), 7);
  m.SetValue(9);
  EXPECT_EQ(m.valueInt, 9);
  EXPECT_THROW(m.SetValue(1.0f), eng::DataError);
  EXPECT_EQ(m.valueFloat, 2.5f);
  // Switching the type converts nothing: the 2.5 stored from the start comes to light, and the 9
  // stays in valueInt.
  m.valueType = ValueType::Float;
  EXPECT_EQ(std::get<float>(m.Value()), 2.5f);
  EXPECT_EQ(m.ValueText(), "2.5");
  EXPECT_THROW(m.SetValue(3), eng::DataError);
  EXPECT_EQ(m.valueInt, 9);
}

TEST(MarketItemValue, FloatsAreWrittenInTheDefaultFloatFormat) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0, "0"},          {1.5f, "1.5"},        {100, "100"},         {-3.25f, "-3.25"},
      {0.1f, "0.1"},     {1.0f / 3, "0.3333333"}, {2.0f / 3, "0.6666667"}, {1234567, "1234567"},
      {12345678, "1.234568E+07"}, {1e10f, "1E+10"}, {0.0001f, "0.0001"}, {0.00001f, "1E-05"},
      {9999999.5f, "1E+07"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultFloatText(c.value), c.text) << c.value;
}

// The authoring toggles act on the catalogue of the scene's manager.
struct MarketAuthoring : ::testing::Test {
  eng::Engine engine;
  MarketManager& m = engine.scene().CreateObject("MarketManager").AddComponent<MarketManager>();

  // Replaces the whole list, one item for each entry of hidden; items beyond the end of types
  // become Float. References to earlier items are invalid after a call.
  void Catalogue(std::vector<bool> hidden, std::vector<ValueType> types = {}) {
    m.marketItems.clear();
    for (std::size_t i = 0; i < hidden.size(); ++i) {
      m.marketItems.push_back(Item("item" + std::to_string(i), 0, i < types.size() ? types[i] : ValueType::Float));
      m.marketItems.back().isItemHidden = hidden[i];
    }
  }
};

// Red means all hidden, green all visible, cyan mixed. The common toggle shows the items only when
// all are hidden and otherwise hides them all, so {true, true} becomes visible and {true, false,
// true} becomes hidden.
TEST_F(MarketAuthoring, VisibilityToggleAndItsColours) {
  const struct {
    std::vector<bool> before;
    eng::Color colour;
    bool after;
  } cases[] = {
      {{true, true}, MarketItem::kRed, false},
      {{false, false}, MarketItem::kGreen, true},
      {{true, false, true}, MarketItem::kCyan, true},
  };
  for (const auto& c : cases) {
    Catalogue(c.before);
    EXPECT_EQ(m.GetAllItemsVisibilityButtonColor(), c.colour);
    m.ObjectVisibilityForAllItems();
    for (const MarketItem& item : m.marketItems) EXPECT_EQ(item.isItemHidden, c.after);
  }
  // The last case left all items hidden, so the first single toggle shows this one and the second
  // hides it again.
  MarketItem& first = m.marketItems[0];
  first.ObjectVisibility();
  EXPECT_FALSE(first.isItemHidden);
  EXPECT_EQ(first.GetButtonColor(), MarketItem::kGreen);
  first.ObjectVisibility();
  EXPECT_EQ(first.GetButtonColor(), MarketItem::kRed);
}

// The items turn to Int only when all of them are Float; a mixed or all-Int list turns to Float.
// The caption afterwards names the type the next press will set: once all are Float it reads "All
// Items Value Int".
TEST_F(MarketAuthoring, ValueTypeToggleAndItsColoursAndCaptions) {
  EXPECT_EQ(m.buttonText, "Toggle All Items ValueType");
  const struct {
    std::vector<ValueType> before;
    eng::Color colour;
    ValueType after;
    const char* caption;
  } cases[] = {
      {{ValueType::Float, ValueType::Int}, MarketItem::kCyan, ValueType::Float, "All Items Value Int"},
      {{ValueType::Float, ValueType::Float}, MarketItem::kGreen, ValueType::Int, "All Items Value Float"},
      {{ValueType::Int, ValueType::Int}, MarketItem::kRed, ValueType::Float, "All Items Value Int"},
  };
  for (const auto& c : cases) {
    // The visibility flags only give the number of items here.
    Catalogue(std::vector<bool>(c.before.size(), false), c.before);
    EXPECT_EQ(m.GetAllItemsValueTypeButtonColor(), c.colour);
    m.ValueTypeForAllItems();
    EXPECT_EQ(m.buttonText, c.caption);
    for (const MarketItem& item : m.marketItems) {
      EXPECT_EQ(item.valueType, c.after);
      EXPECT_EQ(item.IsValueTypeInt(), c.after == ValueType::Int);
      EXPECT_EQ(item.IsValueTypeFloat(), c.after == ValueType::Float);
    }
  }
}

// Selected() is called on one item but changes the others too, so at most one is marked: after 0
// and then 2, item 0 is white again.
TEST_F(MarketAuthoring, SelectingAnItemWhitensTheOthersAndMarksItMagenta) {
  Catalogue({false, false, false});
  m.marketItems[0].Selected();
  m.marketItems[2].Selected();
  EXPECT_EQ(m.marketItems[0].selectedButtonColor, MarketItem::kWhite);
  EXPECT_EQ(m.marketItems[1].selectedButtonColor, MarketItem::kWhite);
  EXPECT_EQ(m.marketItems[2].selectedButtonColor, MarketItem::kMagenta);
  m.marketItems[1].ResetData();
  m.ResetAllSelectedButtons();
  EXPECT_EQ(m.marketItems[2].selectedButtonColor, MarketItem::kWhite);
}

// An upgrade holds an index, and its label is the name of the catalogue item at that index. With
// two items, index 2 is out of range and yields a message instead of a name.
TEST_F(MarketAuthoring, TableCaptionsNameTheCatalogueItems) {
  Catalogue({false, false});
  m.marketItems[1].name = "Saw";
  EXPECT_EQ(MarketData::Upgrade(1).GetLabelName(), "Saw");
  EXPECT_EQ(MarketData::Upgrade(0).GetLabelName(), "item0");
  EXPECT_NE(MarketData::Upgrade(2).GetLabelName().find("not in the catalogue"), std::string::npos);
  EXPECT_EQ(MarketData::LevelList::GetLevelLabelName(), " Level");
}

TEST(MarketAssetsLoad, TheAuthoredMarketLoadsAndItsTableSurvivesASaveAndALoad) {
  const MarketAssets a = MarketAssets::Load(AuthoredTuningDir());
  ASSERT_FALSE(a.marketItems.empty());
  ASSERT_FALSE(a.data->levels.empty());
  EXPECT_EQ(a.buttonText, "Toggle All Items ValueType");
  for (const MarketItem& item : a.marketItems) {
    EXPECT_EQ(item.data, a.data);
    EXPECT_GT(item.price, 0);
  }
  // Within each level the index of an upgrade equals its position, which ties the table's entries
  // to the catalogue's order.
  for (const auto& level : a.data->levels)
    for (std::size_t k = 0; k < level.items.size(); ++k) EXPECT_EQ(level.items[k].index, static_cast<int>(k));

  ScratchDir dir;
  a.data->Save(dir / "MarketData.json");
  // Compared as JSON, so this covers the fields that are written out.
  EXPECT_EQ(MarketData::Load(dir / "MarketData.json").ToJson(), a.data->ToJson());
}

TEST(MarketAssetsLoad, RefusesBadCataloguesAndTablesNamingTheField) {
  // A valid table with one upgrade, matching catalogues of one item, so that the cases using it
  // fail for the fault in their catalogue. The empty catalogue is the exception: there the
  // mismatch in number is the fault.
  const std::string table = R"({"levels": [{"items": [{"priceList": [1, 2], "valueList": [0.5, 1]}]}]})";
  // Each message gives the path to the offending field with indices from 0: in [1, 2, 0, 1] it is
  // the 2, at index 1, that is refused.
  const struct {
    std::string catalogue;
    std::string table;
    std::string message;
  } cases[] = {
      {R"({"marketItems": [{"name": "a", "price": -1}]})", table, "field 'marketItems[0].price': must be 0 or more"},
      {R"({"marketItems": [{"valueType": "Double"}]})", table, "field 'marketItems[0].valueType'"},
      {R"({"marketItems": [{"data": "OtherData"}]})", table, "field 'marketItems[0].data': names no loaded market table"},
      {R"({"marketItems": [{"prise": 3}]})", table, "field 'marketItems[0].prise': unknown field"},
      {R"({"marketItems": [{"selectedButtonColor": [1, 2, 0, 1]}]})", table,
       "field 'marketItems[0].selectedButtonColor[1]'"},
      {R"({"marketItems": []})", table, "MarketData.json: field 'levels[0].items': holds 1 upgrades but the catalogue"},
      {R"({"marketItems": [{}]})", R"({"levels": [{"items": [{"priceList": [1], "valueList": ["x"]}]}]})",
       "field 'levels[0].items[0].valueList[0]': expected a number"},
      {R"({"marketItems": [{}]})", R"({"levels": [{"items": [{"priceList": [1]}]}]})",
       "field 'levels[0].items[0].valueList': missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ScratchDir dir;
    // Both files are written for each case, so a failure comes from their contents and not from an
    // absent file.
    WriteBytes(dir / "MarketManager.json", c.catalogue);
    WriteBytes(dir / "MarketData.json", c.table);
    // The text streamed after the check is evaluated only if the check fails; the load then runs a
    // second time to print the actual message.
    EXPECT_NE(DataErrorOf([&] { MarketAssets::Load(dir.path()); }).find(c.message), std::string::npos)
        << DataErrorOf([&] { MarketAssets::Load(dir.path()); });
  }

  ScratchDir dir;
  WriteBytes(dir / "MarketManager.json", R"({"marketItems": [{}], "buttonText": "All Items Value Int"})");
  // A table without levels is accepted beside a catalogue of one item, so the comparison of their
  // sizes applies to the levels present.
  WriteBytes(dir / "MarketData.json", R"({"levels": []})");
  const MarketAssets a = MarketAssets::Load(dir.path());
  EXPECT_EQ(a.marketItems[0].name, "Item_Name") << "every field has its default";
  EXPECT_EQ(a.marketItems[0].level, 1);
  EXPECT_EQ(a.marketItems[0].valueType, ValueType::Float);
  // An item that names no table gets none, even though one was loaded.
  EXPECT_EQ(a.marketItems[0].data, nullptr);
  EXPECT_EQ(a.buttonText, "All Items Value Int");
  EXPECT_NE(DataErrorOf([] { MarketAssets::Load("/nonexistent/market"); }).find("MarketData.json"), std::string::npos);
}

}  // namespace
