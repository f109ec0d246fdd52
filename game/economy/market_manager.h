#pragma once
// MarketManager: the market catalogue laid out as a list of rows, one per MarketItem, each with a
// purchase button that spends the item's price (through ExtensionMetods::Coin). An item with an
// effect is bought once and kept: it is saved as owned ("Market_" + its row name, tamper-evident
// store), its row's price reads "OWNED", and it raises its effect by its value in percent. The
// remaining operations are the authoring toggles of the catalogue and the colours and captions
// they show. Reached as MarketManager::Ins().
//
// The manager's node has a fixed layout: the list holder is child 0 of child 0 of child 0 of
// child 0 of it, and the row template is the holder's child 0, with the children "Name",
// "Price", "Value" and "Level" (text labels) and "PurchaseButton" (a button), and optionally
// "Icon" (an image: the item's icon), "Effect" (a label: the effect in words) and "CoinIcon"
// (hidden with the button's "Caption" once the item is owned). The template stays in the list as
// its first row (it may be laid out hidden); the copies follow it downwards, each shown.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"
#include "game/core/effect_grantor.h"
#include "game/economy/market_data.h"
#include "game/economy/market_item.h"

class MarketManager : public eng::MonoSingleton<MarketManager>, public EffectGrantor {
 public:
  static constexpr const char* kDefaultButtonText = "Toggle All Items ValueType";

  std::vector<MarketItem> marketItems;
  std::string buttonText = kDefaultButtonText;  // caption of the value-type toggle

  void Start() override { ListCreate(); }

  // Copies the row template once per item, names each copy "<NAME>_Item" (the name upper-cased),
  // fills its texts and binds its purchase button. A layout or template without the named
  // children logs an error naming what is missing and builds no row.
  void ListCreate();
  static constexpr const char* kOwnedKey = "Market_";  // + the row name
  static const std::string& OwnedText();  // a bought item's price reads this
  static constexpr float kRowGap = 14;  // between two rows of the list
  static constexpr eng::Color kBuyColor{0.30f, 0.70f, 0.35f, 1};
  static constexpr eng::Color kOwnedColor{0.42f, 0.44f, 0.50f, 1};
  static constexpr eng::Color kCannotBuyColor{0.22f, 0.40f, 0.26f, 1};  // the buy colour, dimmed
  static constexpr eng::Color kWhiteText{1, 1, 1, 1};
  static constexpr eng::Color kShortText{1.0f, 0.45f, 0.42f, 1};  // a price the coins do not cover

  // Pays the item's price when the coins cover it; too few coins log "Yeterli para yok!". An
  // owned item with an effect is not sold again.
  void PurchaseItem(const MarketItem& marketItem);
  bool Owned(const MarketItem& marketItem) const;
  // Whether the game sells the item at this moment (not owned, no drop, no guide holding the
  // coins, a way forward left after paying), and whether the coins cover it too.
  bool SellsNow(const MarketItem& marketItem) const;
  bool Affordable(const MarketItem& marketItem) const;
  void LateUpdate() override;  // the open list's buttons show what can be bought now
  // The factor the owned items put on `effect`.
  float Factor(UpgradeEffect effect) const override;

  // Authoring.
  void ObjectVisibilityForAllItems();  // all hidden: all shown; otherwise all hidden
  eng::Color GetAllItemsVisibilityButtonColor() const;  // red all hidden, green all shown, cyan mixed
  void ValueTypeForAllItems();  // all Float: all Int; otherwise all Float (and the caption follows)
  eng::Color GetAllItemsValueTypeButtonColor() const;  // green all Float, red all Int, cyan mixed
  void ResetAllSelectedButtons();  // every item's selectedButtonColor white

  // The row ListCreate made for item `itemIndex` and its purchase button (null when none).
  eng::GameObject* RowOf(int itemIndex) const;
  eng::Button* PurchaseButtonOf(int itemIndex) const;

  // "SWORD_Item" for "sword": the row's name.
  static std::string RowName(const std::string& itemName);

 private:
  // A row's price, or OWNED with a greyed button that takes no press.
  void ShowPrice(eng::GameObject& row, const MarketItem& item) const;
  std::vector<eng::Ref<eng::GameObject>> rows_;
};

// The authored market: the per-level table (data/tuning/MarketData.json) and the catalogue
// (data/tuning/MarketManager.json: {"marketItems": [...], "buttonText": "..."}; the caption may be
// left out). Each level of the table holds at most as many upgrades as the catalogue has items.
struct MarketAssets {
  std::shared_ptr<const MarketData> data;
  std::vector<MarketItem> marketItems;
  std::string buttonText = MarketManager::kDefaultButtonText;

  static constexpr const char* kCatalogueName = "MarketManager";

  // A missing or malformed file, or a field that is wrong, is an eng::DataError naming the file
  // and the field.
  static MarketAssets Load(const std::filesystem::path& dir);
};

// Builds the market under `canvas`: a "Market" button below the coin counter that opens and
// closes the panel, and the panel: a dim over the screen (a press on it closes the market) with
// the card on it, its title, its close control "MarketClose" and its list laid out as
// MarketManager expects, one card per item. The rows appear when the manager starts. Answers the
// manager; its node's RectNode places the whole.
MarketManager& BuildMarket(eng::Scene& scene, eng::GameObject& canvas, const MarketAssets& market);
