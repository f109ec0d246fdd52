#include "game/economy/market_manager.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/board/grid_controller.h"
#include "game/core/game_manager.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"
#include "game/tuning/tuning_set.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/extension_metods.h"
#include "game/ui/game_texts.h"

namespace {

constexpr std::array<const char*, 4> kRowTexts{"Name", "Price", "Value", "Level"};
constexpr const char* kPurchaseButton = "PurchaseButton";

template <class Pred>
bool AllItems(const std::vector<MarketItem>& items, Pred pred) {
  return std::all_of(items.begin(), items.end(), pred);
}

// What ListCreate needs of the layout, or the reason it cannot build.
eng::GameObject* Holder(eng::GameObject& manager, std::string& why) {
  eng::GameObject* node = &manager;
  for (int depth = 1; depth <= 4; ++depth) {
    if (node->childCount() == 0) {
      why = "the list holder (child 0 of child 0 of child 0 of child 0) is missing: level " + std::to_string(depth) +
            " has no child";
      return nullptr;
    }
    node = &node->child(0);
  }
  return node;
}

bool TemplateComplete(const eng::GameObject& row, std::string& why) {
  for (const char* name : kRowTexts) {
    const eng::GameObject* child = row.Find(name);
    if (!child || !child->GetComponent<eng::TextLabel>()) {
      why = "the row template \"" + row.name() + "\" has no child \"" + name + "\" with a text label";
      return false;
    }
  }
  const eng::GameObject* button = row.Find(kPurchaseButton);
  if (!button || !button->GetComponent<eng::Button>()) {
    why = "the row template \"" + row.name() + "\" has no child \"" + kPurchaseButton + "\" with a button";
    return false;
  }
  return true;
}

void SetText(eng::GameObject& row, const char* child, std::string text) {
  row.Find(child)->GetComponent<eng::TextLabel>()->SetText(std::move(text));
}

}  // namespace

std::string MarketManager::RowName(const std::string& itemName) {
  std::string upper = itemName;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper + "_Item";
}

void MarketManager::ListCreate() {
  std::string why;
  eng::GameObject* holder = Holder(gameObject(), why);
  if (holder && holder->childCount() == 0) why = "the list holder \"" + holder->name() + "\" has no row template";
  if (!holder || holder->childCount() == 0 || !TemplateComplete(holder->child(0), why)) {
    eng::LogError("MarketManager: " + why + "; the market list is left empty");
    return;
  }
  eng::GameObject& rowTemplate = holder->child(0);
  eng::RectNode* templateRect = rowTemplate.GetComponent<eng::RectNode>();
  eng::Scene& scene = gameObject().scene();
  eng::Ref<MarketManager> self(this);

  rows_.clear();
  for (std::size_t k = 0; k < marketItems.size(); ++k) {
    const MarketItem& item = marketItems[k];
    eng::GameObject& row = scene.Instantiate(rowTemplate, holder);
    row.SetName(RowName(item.name));
    SetText(row, "Name", Texts().Named(MarketItemTextKey(item.name), item.name));
    SetText(row, "Price", Owned(item) ? OwnedText() : std::to_string(item.price));
    SetText(row, "Value", item.ValueText());
    SetText(row, "Level", std::to_string(item.level));
    row.Find(kPurchaseButton)->GetComponent<eng::Button>()->AddListener([self, k] {
      MarketManager& m = self.Get();
      if (k >= m.marketItems.size()) {
        eng::LogError("MarketManager: row " + std::to_string(k) + " has no catalogue item any more");
        return;
      }
      m.PurchaseItem(m.marketItems[k]);
    });
    // The list stacks its rows downwards from the template, one row height apart.
    if (auto* rect = row.GetComponent<eng::RectNode>(); rect && templateRect)
      rect->anchoredPosition.y = templateRect->anchoredPosition.y - float(k + 1) * templateRect->sizeDelta.y;
    rows_.emplace_back(row);
  }
}

void MarketManager::PurchaseItem(const MarketItem& marketItem) {
  // Nothing is sold during a drop, while the first-run guide keeps the first coins for scrapers,
  // or when it would leave the player nothing to drop and nothing to buy.
  if (GameManager::BoardLocked() || TutorialManager::HoldsPurchases()) return;
  if (const GridController* board = GridController::Ins().get(); board && !board->PlayableAfterSpending(marketItem.price))
    return;
  if (Owned(marketItem)) return;
  if (!ExtensionMetods::Coin(marketItem.price, false)) return;
  ExtensionMetods::Coin(marketItem.price, true);
  if (!marketItem.effect) return;
  eng::Engine::Current().tamperStore().SetInt(kOwnedKey + RowName(marketItem.name), 1);
  for (std::size_t k = 0; k < marketItems.size() && k < rows_.size(); ++k)
    if (&marketItems[k] == &marketItem || marketItems[k].name == marketItem.name)
      if (eng::GameObject* row = rows_[k].get()) SetText(*row, "Price", OwnedText());
  // The scrapers on the board take the new strength at once.
  if (GridController* board = GridController::Ins().get())
    for (const eng::Ref<Scraper>& s : board->scrapers)
      if (Scraper* scraper = s.get()) scraper->LevelChanged();
}

bool MarketManager::Owned(const MarketItem& marketItem) const {
  return marketItem.effect && eng::Engine::Current().tamperStore().GetInt(kOwnedKey + RowName(marketItem.name)) == 1;
}

float MarketManager::Factor(UpgradeEffect effect) const {
  float f = 1;
  for (const MarketItem& m : marketItems)
    if (m.effect == effect && Owned(m)) f *= 1 + std::visit([](auto v) { return static_cast<float>(v); }, m.Value()) / 100.0f;
  return f;
}

void MarketManager::ObjectVisibilityForAllItems() {
  const bool allHidden = AllItems(marketItems, [](const MarketItem& m) { return m.isItemHidden; });
  for (MarketItem& m : marketItems) m.isItemHidden = !allHidden;
}

eng::Color MarketManager::GetAllItemsVisibilityButtonColor() const {
  if (AllItems(marketItems, [](const MarketItem& m) { return m.isItemHidden; })) return MarketItem::kRed;
  if (AllItems(marketItems, [](const MarketItem& m) { return !m.isItemHidden; })) return MarketItem::kGreen;
  return MarketItem::kCyan;
}

const std::string& MarketManager::OwnedText() { return Texts().Get(TextId::MarketOwned); }

void MarketManager::ValueTypeForAllItems() {
  if (AllItems(marketItems, [](const MarketItem& m) { return m.IsValueTypeFloat(); })) {
    for (MarketItem& m : marketItems) m.valueType = MarketItem::ValueType::Int;
    buttonText = "All Items Value Float";
  } else {
    for (MarketItem& m : marketItems) m.valueType = MarketItem::ValueType::Float;
    buttonText = "All Items Value Int";
  }
}

eng::Color MarketManager::GetAllItemsValueTypeButtonColor() const {
  if (AllItems(marketItems, [](const MarketItem& m) { return m.IsValueTypeFloat(); })) return MarketItem::kGreen;
  if (AllItems(marketItems, [](const MarketItem& m) { return m.IsValueTypeInt(); })) return MarketItem::kRed;
  return MarketItem::kCyan;
}

void MarketManager::ResetAllSelectedButtons() {
  for (MarketItem& m : marketItems) m.selectedButtonColor = MarketItem::kWhite;
}

eng::GameObject* MarketManager::RowOf(int itemIndex) const {
  if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= rows_.size()) return nullptr;
  return rows_[static_cast<std::size_t>(itemIndex)].get();
}

eng::Button* MarketManager::PurchaseButtonOf(int itemIndex) const {
  eng::GameObject* row = RowOf(itemIndex);
  eng::GameObject* button = row ? row->Find(kPurchaseButton) : nullptr;
  return button ? button->GetComponent<eng::Button>() : nullptr;
}

// ---- assets ----

MarketAssets MarketAssets::Load(const std::filesystem::path& dir) {
  MarketAssets a;
  a.data = std::make_shared<const MarketData>(MarketData::Load(TuningFile(dir, MarketData::kAssetName)));

  const auto file = TuningFile(dir, kCatalogueName);
  const nlohmann::json doc = ReadTuningFile(file);
  TuningReader r(doc, file.string());
  const nlohmann::json& items = r.Array("marketItems");
  if (r.Has("buttonText")) a.buttonText = r.String("buttonText");
  r.Done();
  for (std::size_t i = 0; i < items.size(); ++i)
    a.marketItems.push_back(
        MarketItem::FromJson(items[i], file.string(), "marketItems[" + std::to_string(i) + "]", a.data));

  // Upgrade k of a level is captioned by catalogue item k, so every upgrade needs its item.
  for (std::size_t l = 0; l < a.data->levels.size(); ++l) {
    const std::size_t n = a.data->levels[l].items.size();
    if (n > a.marketItems.size())
      throw eng::DataError(TuningFile(dir, MarketData::kAssetName).string() + ": field 'levels[" + std::to_string(l) +
                           "].items': holds " + std::to_string(n) + " upgrades but the catalogue (" +
                           file.filename().string() + ") has " + std::to_string(a.marketItems.size()) + " items");
  }
  return a;
}

// ---- scene ----

namespace {

eng::RectNode& Rect(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                    eng::Vec2 position, eng::Vec2 size) {
  auto& rect = scene.CreateObject(name, &parent).AddComponent<eng::RectNode>(position, size);
  rect.anchorMin = rect.anchorMax = anchor;
  return rect;
}

eng::TextLabel& Label(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 position,
                      eng::Vec2 size, float fontSize, std::string text) {
  auto& label = Rect(scene, parent, name, {0, 0.5f}, position, size).gameObject().AddComponent<eng::TextLabel>(
      std::move(text));
  label.fontSize = fontSize;
  return label;
}

// The template row, which also heads the list: its texts are the column captions.
void BuildRowTemplate(eng::Scene& scene, eng::GameObject& holder, float width, float height) {
  auto& row = Rect(scene, holder, "ItemRow", {0.5f, 1}, {0, 0}, {width, height});
  row.pivot = {0.5f, 1};
  auto& o = row.gameObject();
  auto& back = o.AddComponent<eng::Image>(eng::Color{1, 1, 1, 0.08f});
  back.raycastTarget = false;
  Label(scene, o, "Name", {120, 0}, {220, height}, 28, Texts().Get(TextId::MarketName)).alignment = eng::TextAlign::Left;
  Label(scene, o, "Price", {280, 0}, {100, height}, 28, Texts().Get(TextId::MarketPrice));
  Label(scene, o, "Value", {380, 0}, {100, height}, 28, Texts().Get(TextId::MarketValue));
  Label(scene, o, "Level", {470, 0}, {80, height}, 28, Texts().Get(TextId::MarketLevel));
  auto& buy = Rect(scene, o, kPurchaseButton, {0, 0.5f}, {width - 65, 0}, {110, height - 12});
  buy.gameObject().AddComponent<eng::Image>(eng::Color{0.30f, 0.70f, 0.35f, 1});
  buy.gameObject().AddComponent<eng::Button>();
  Label(scene, buy.gameObject(), "Caption", {55, 0}, {110, height - 12}, 26, Texts().Get(TextId::MarketBuy));
}

}  // namespace

MarketManager& BuildMarket(eng::Scene& scene, eng::GameObject& canvas, const MarketAssets& market) {
  constexpr float kWidth = 620, kRowHeight = 60, kTitle = 60;
  auto& root = scene.CreateObject("MarketManager", &canvas);
  root.AddComponent<eng::RectNode>().Stretch();

  // child 0: the panel > scroll view > viewport > content (the holder) > the row template.
  const float height = kTitle + kRowHeight * float(market.marketItems.size() + 1) + 20;
  auto& panel = Rect(scene, root, "MarketPanel", {0.5f, 1}, {0, -470}, {kWidth + 40, height});
  panel.pivot = {0.5f, 1};
  panel.gameObject().AddComponent<eng::Image>(eng::Color{0.08f, 0.09f, 0.12f, 0.85f});
  auto& scroll = scene.CreateObject("Scroll View", &panel.gameObject()).AddComponent<eng::RectNode>();
  scroll.Stretch();
  scroll.sizeDelta = {-20, -(kTitle + 20)};
  scroll.anchoredPosition = {0, -kTitle / 2};
  auto& viewport = scene.CreateObject("Viewport", &scroll.gameObject()).AddComponent<eng::RectNode>();
  viewport.Stretch();
  auto& content = scene.CreateObject("Content", &viewport.gameObject()).AddComponent<eng::RectNode>();
  content.Stretch();
  BuildRowTemplate(scene, content.gameObject(), kWidth, kRowHeight);
  auto& title = Rect(scene, panel.gameObject(), "Title", {0.5f, 1}, {0, -kTitle / 2}, {kWidth, kTitle});
  title.gameObject().AddComponent<eng::TextLabel>(Texts().Get(TextId::MarketTitle)).fontSize = 36;
  panel.gameObject().SetActive(false);

  // child 1: the control that opens and closes the panel, below the coin counter.
  auto& toggle = Rect(scene, root, "Market", {1, 1}, {-100, -170}, {150, 70});
  toggle.gameObject().AddComponent<eng::Image>(eng::Color{0.95f, 0.75f, 0.25f, 1});
  eng::Ref<eng::GameObject> panelRef(panel.gameObject());
  toggle.gameObject().AddComponent<eng::Button>().AddListener([panelRef] {
    if (auto* p = panelRef.get()) p->SetActive(!p->activeSelf());
  });
  auto& caption = Rect(scene, toggle.gameObject(), "Caption", {0.5f, 0.5f}, {0, 0}, {150, 70});
  caption.gameObject().AddComponent<eng::TextLabel>(Texts().Get(TextId::MarketTitle)).fontSize = 28;

  auto& manager = root.AddComponent<MarketManager>();
  manager.marketItems = market.marketItems;
  manager.buttonText = market.buttonText;
  return manager;
}
