#pragma once
// MarketItem: one record of the market catalogue held by MarketManager. A row of the market list
// shows its name, price, value and level; a purchase spends the price and grants nothing else.
// The two hidden fields and the colour and toggle operations serve authoring only.
//
// Authored as one object of "marketItems" in data/tuning/MarketManager.json, every field optional
// with the defaults below:
//   {"name": "Blade", "level": 1, "price": 150, "valueType": "Float", "valueFloat": 1.5,
//    "valueInt": 0, "itemSprite": "Icon_Blade", "data": "MarketData",
//    "isItemHidden": false, "selectedButtonColor": [1, 1, 1, 1]}
// "valueType" is "Float", "Int", 0 or 1; "data" names the market table (MarketData) or is null;
// a negative price is refused (a purchase would pay the player).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>

#include "engine/base/math.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "game/economy/market_data.h"
#include "game/tuning/upgrade_effect.h"

struct MarketItem {
  enum class ValueType { Float = 0, Int = 1 };
  using AnyValue = std::variant<float, int>;

  static constexpr eng::Color kWhite{1, 1, 1, 1};
  static constexpr eng::Color kMagenta{1, 0, 1, 1};
  static constexpr eng::Color kRed{1, 0, 0, 1};
  static constexpr eng::Color kGreen{0, 1, 0, 1};
  static constexpr eng::Color kCyan{0, 1, 1, 1};

  eng::Ref<eng::GameObject> item;           // the object the item stands for (not used by the list)
  eng::TextureHandle itemSprite;            // its icon (not used by the list)
  std::string name = "Item_Name";           // shown in the row's "Name"; names the row
  int level = 1;                            // shown in "Level"
  std::shared_ptr<const MarketData> data;   // the market table the item belongs to
  int price = 0;                            // coins a purchase costs; shown in "Price"
  float valueFloat = 0;                     // the value while valueType is Float
  int valueInt = 0;                         // the value while valueType is Int
  ValueType valueType = ValueType::Float;
  eng::Color selectedButtonColor = kWhite;  // inspector colour of the item's select button
  bool isItemHidden = false;                // inspector flag: the item is folded away
  // What owning the item grants: its value, as a percentage, on this effect; none grants nothing.
  std::optional<UpgradeEffect> effect;

  // valueInt when the type is Int, else valueFloat.
  AnyValue Value() const;
  // Stores into the field of the current type; a value of the other type is an eng::DataError.
  void SetValue(AnyValue value);

  // The row's "Value" text: valueInt in decimal, or valueFloat in the default float format.
  std::string ValueText() const;
  // What owning it does, in words: "+10% HEALTH" for 10 on the scrapers' health; empty for an
  // item that grants nothing.
  std::string EffectText() const;

  // Buys this item through the scene's MarketManager.
  void Buy() const;

  // Authoring.
  void Selected();          // every catalogue item white, then this one magenta
  void ObjectVisibility();  // inverts isItemHidden
  void ResetData();         // does nothing
  eng::Color GetButtonColor() const;  // red when hidden, else green
  bool IsValueTypeInt() const { return valueType == ValueType::Int; }
  bool IsValueTypeFloat() const { return valueType == ValueType::Float; }

  // One catalogue record at `path` of `file` (for messages); `table` is the loaded MarketData
  // that "data" may name. A bad field is an eng::DataError naming the file and the field.
  static MarketItem FromJson(const nlohmann::json& record, const std::string& file, const std::string& path,
                             const std::shared_ptr<const MarketData>& table);
  nlohmann::ordered_json ToJson() const;
};

// A float as the default float format writes it: up to 7 significant digits, no trailing zeros,
// scientific ("1.5E+07", "1E-05") when the decimal exponent is -5 or below, or 7 or above.
std::string DefaultFloatText(float value);
