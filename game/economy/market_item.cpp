/*
 * Turns one catalogue record from JSON into a MarketItem and back, gives its value and effect as
 * text, and passes a purchase on to the scene's MarketManager. The value type decides which of the
 * two number fields counts, and reading, storing and display all go by it. The effect text is
 * built from the value text, which formats floats through DefaultFloatText. Ownership and coins
 * are not kept here: the manager handles them.
 */
#include "game/economy/market_item.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/base/errors.h"
#include "engine/log/log.h"
#include "game/economy/market_manager.h"
#include "game/tuning/tuning_reader.h"
#include "game/ui/game_texts.h"

namespace {

const char* TypeName(MarketItem::ValueType t) { return t == MarketItem::ValueType::Int ? "Int" : "Float"; }

// A colour component: a number from 0 to 1.
float ColorPart(TuningReader& r, const nlohmann::json& v, const std::string& key) {
  if (!v.is_number()) r.Fail(key, "expected a number from 0 to 1");
  const double d = v.get<double>();
  // Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
  if (!(d >= 0 && d <= 1)) r.Fail(key, "expected a number from 0 to 1");
  return static_cast<float>(d);
}

}  // namespace

MarketItem::AnyValue MarketItem::Value() const {
  // Two separate returns keep the int an int in the variant; a single conditional expression would
  // convert both branches to float.
  if (valueType == ValueType::Int) return valueInt;
  return valueFloat;
}

// Nothing is converted: an int given to a Float item throws, even though it would fit, and the
// item stays unchanged.
void MarketItem::SetValue(AnyValue value) {
  if (valueType == ValueType::Int) {
    if (const int* i = std::get_if<int>(&value)) {
      valueInt = *i;
      return;
    }
  } else if (const float* f = std::get_if<float>(&value)) {
    valueFloat = *f;
    return;
  }
  throw eng::DataError("MarketItem '" + name + "': its value type is " + TypeName(valueType) + ", the value given is " +
                       (std::holds_alternative<int>(value) ? "an Int" : "a Float"));
}

std::string MarketItem::ValueText() const {
  return valueType == ValueType::Int ? std::to_string(valueInt) : DefaultFloatText(valueFloat);
}

std::string MarketItem::EffectText() const {
  if (!effect) return {};
  TextId what = TextId::MarketEffectHealth;
  switch (*effect) {
    case UpgradeEffect::ScraperHealth: what = TextId::MarketEffectHealth; break;
    case UpgradeEffect::Payout: what = TextId::MarketEffectCoins; break;
    case UpgradeEffect::BossDamage: what = TextId::MarketEffectBossHit; break;
  }
  const std::string value = ValueText();
  // A negative value brings its own sign, so plus is added only to the others: 10 gives "+10", -5
  // stays "-5".
  return GameText(TextId::MarketEffect, {{"amount", (value.starts_with('-') ? "" : "+") + value}, {"effect", GameText(what)}});
}

void MarketItem::Buy() const {
  MarketManager* manager = MarketManager::Ins().get();
  if (!manager) {
    eng::LogError("MarketItem '" + name + "': no MarketManager in the scene to buy through");
    return;
  }
  // Passes this very object, not a copy; the manager matches rows by its address or its name.
  manager->PurchaseItem(*this);
}

void MarketItem::Selected() {
  // The reset must come first, as it whitens every catalogue item, this one included. With no
  // manager, only this item's colour changes.
  if (MarketManager* manager = MarketManager::Ins().get()) manager->ResetAllSelectedButtons();
  selectedButtonColor = kMagenta;
}

void MarketItem::ObjectVisibility() { isItemHidden = !isItemHidden; }

void MarketItem::ResetData() {}

eng::Color MarketItem::GetButtonColor() const { return isItemHidden ? kRed : kGreen; }

// Every absent field keeps its member default, so an empty record is a valid item.
MarketItem MarketItem::FromJson(const nlohmann::json& record, const std::string& file, const std::string& path,
                                const std::shared_ptr<const MarketData>& table) {
  TuningReader r(record, file, path);
  MarketItem m;
  if (r.Has("name")) m.name = r.String("name");
  if (r.Has("level")) m.level = r.Int("level");
  if (r.Has("price")) m.price = r.Int("price");
  if (m.price < 0) r.Fail("price", "must be 0 or more (a purchase would pay the player)");
  if (r.Has("valueFloat")) m.valueFloat = r.Float("valueFloat");
  if (r.Has("valueInt")) m.valueInt = r.Int("valueInt");
  if (r.Has("valueType")) {
    const nlohmann::json& v = record["valueType"];
    // The JSON value is compared directly, so either the word or the number matches without a type
    // check first.
    if (v == "Float" || v == 0) m.valueType = ValueType::Float;
    else if (v == "Int" || v == 1) m.valueType = ValueType::Int;
    else r.Fail("valueType", "expected \"Float\", \"Int\", 0 or 1");
  }
  if (r.Has("itemSprite")) m.itemSprite = r.String("itemSprite");
  if (r.Has("data") && !record["data"].is_null()) {
    const std::string asset = r.String("data");
    // The name is accepted only when a table was passed in, so a record naming one cannot end up
    // with null data.
    if (!table || asset != MarketData::kAssetName)
      r.Fail("data", "names no loaded market table (expected \"" + std::string(MarketData::kAssetName) + "\" or null)");
    // Items share the one loaded table; none holds its own copy.
    m.data = table;
  }
  if (r.Has("isItemHidden")) m.isItemHidden = r.Bool("isItemHidden");
  if (r.Has("effect")) {
    const std::string effect = r.Name("effect");
    m.effect = UpgradeEffectFromName(effect);
    if (!m.effect) r.Fail("effect", "\"" + effect + "\" is not scraperHealth, payout or bossDamage");
  }
  if (r.Has("selectedButtonColor")) {
    const nlohmann::json& c = r.Array("selectedButtonColor", 4);
    // The count is checked before c[0] to c[3] are read, since indexing a const JSON array past
    // its end is undefined.
    if (c.size() != 4) r.Fail("selectedButtonColor", "expected four numbers (red, green, blue, alpha)");
    const std::string key = "selectedButtonColor";
    m.selectedButtonColor = {ColorPart(r, c[0], key + "[0]"), ColorPart(r, c[1], key + "[1]"),
                             ColorPart(r, c[2], key + "[2]"), ColorPart(r, c[3], key + "[3]")};
  }
  r.Done();
  return m;
}

nlohmann::ordered_json MarketItem::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["name"] = name;
  j["level"] = level;
  j["price"] = price;
  j["valueType"] = TypeName(valueType);
  // Both number fields are written whatever the type, so the value not in use survives a save and
  // load.
  j["valueFloat"] = static_cast<double>(valueFloat);
  j["valueInt"] = valueInt;
  if (!itemSprite.name().empty()) j["itemSprite"] = itemSprite.name();
  j["data"] = data ? nlohmann::ordered_json(MarketData::kAssetName) : nlohmann::ordered_json(nullptr);
  j["isItemHidden"] = isItemHidden;
  if (effect) j["effect"] = UpgradeEffectName(*effect);
  const eng::Color& c = selectedButtonColor;
  j["selectedButtonColor"] = {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b),
                              static_cast<double>(c.a)};
  return j;
}

// Works from the digits and decimal exponent of the scientific form. 1234.5 prints as
// "1.234500e+03", leaving digits "12345" and exponent 3, which gives "1234.5".
std::string DefaultFloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Also catches negative zero, which would otherwise come out as "-0".
  if (value == 0) return "0";
  // Seven significant digits, rounded, as d.dddddde±XX.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
  std::string s(buf);
  const bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  const std::size_t e = s.find('e');
  // Skips the point at position 1, joining the leading digit to the six after it.
  std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
  const int exponent = std::atoi(s.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (exponent <= -5 || exponent >= 7) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent >= 0) {
    // Digits before the point. 1200 has digits "12" and exponent 3, so whole is 4 and two zeros
    // are appended.
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) out = digits + std::string(whole - digits.size(), '0');
    else out = digits.substr(0, whole) + "." + digits.substr(whole);
  } else {
    // For 0.05 the exponent is -2, so one zero goes between the point and the digit 5.
    out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return negative ? "-" + out : out;
}
