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
#include "game/core/level_system.h"
#include "game/tuning/tuning_file.h"
#include "game/tuning/tuning_reader.h"
#include "game/tuning/tuning_set.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/extension_metods.h"
#include "game/ui/game_texts.h"
#include "game/ui/menu_manager.h"

namespace {

// BuildRowTemplate creates the children under these names and ListCreate fills them by the same
// names, so a rename must cover both.
constexpr std::array<const char*, 4> kRowTexts{"Name", "Price", "Value", "Level"};
constexpr const char* kPurchaseButton = "PurchaseButton";

template <class Pred>
bool AllItems(const std::vector<MarketItem>& items, Pred pred) {
  // True for an empty catalogue, so in the callers that test two cases in turn the first one wins.
  return std::all_of(items.begin(), items.end(), pred);
}

// What ListCreate needs of the layout, or the reason it cannot build.
eng::GameObject* Holder(eng::GameObject& manager, std::string& why) {
  eng::GameObject* node = &manager;
  // In the tree from BuildMarket the four steps are MarketPanel, Scroll View, Viewport and
  // Content. Each has to stay the first child of its parent, or the rows end up elsewhere or not
  // at all.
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

// Checks up front what SetText and the button lookup in ListCreate dereference without a test of
// their own.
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
  // Only the ASCII letters a to z are changed, so the result does not depend on the locale and the
  // bytes of other characters stay as they are: "Blade" becomes "BLADE_Item".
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
    SetText(row, "Value", item.ValueText());
    SetText(row, "Level", std::to_string(item.level));
    // What a card may show besides: the item's icon and its effect in words.
    if (eng::GameObject* icon = row.Find("Icon"))
      if (auto* image = icon->GetComponent<eng::Image>()) image->sprite = item.itemSprite;
    if (eng::GameObject* effect = row.Find("Effect"))
      if (auto* label = effect->GetComponent<eng::TextLabel>()) label->SetText(item.EffectText());
    ShowPrice(row, item);
    row.Find(kPurchaseButton)->GetComponent<eng::Button>()->AddListener([self, k] {
      MarketManager& m = self.Get();
      if (k >= m.marketItems.size()) {
        eng::LogError("MarketManager: row " + std::to_string(k) + " has no catalogue item any more");
        return;
      }
      m.PurchaseItem(m.marketItems[k]);
    });
    // The list stacks its rows downwards from the template, a row height and a gap apart.
    if (auto* rect = row.GetComponent<eng::RectNode>(); rect && templateRect)
      rect->anchoredPosition.y =
          templateRect->anchoredPosition.y - float(k + 1) * (templateRect->sizeDelta.y + kRowGap);
    row.SetActive(true);  // the template may be laid out hidden
    rows_.emplace_back(row);
  }
}

bool MarketManager::SellsNow(const MarketItem& marketItem) const {
  // Nothing is sold during a drop, while the first-run guide keeps the first coins for scrapers,
  // or when it would leave the player nothing to drop and nothing to buy.
  if (GameManager::BoardLocked() || TutorialManager::HoldsPurchases()) return false;
  if (const GridController* board = GridController::Ins().get(); board && !board->PlayableAfterSpending(marketItem.price))
    return false;
  return !Owned(marketItem);
}

bool MarketManager::Affordable(const MarketItem& marketItem) const {
  const LevelSystem* levels = LevelSystem::Ins().get();
  return SellsNow(marketItem) && levels && levels->Coin() >= marketItem.price;
}

void MarketManager::LateUpdate() {
  // An open list shows what can be bought now: a card the coins do not cover (or that the game
  // does not sell at this moment) has a dimmed button and a red price.
  for (std::size_t k = 0; k < marketItems.size() && k < rows_.size(); ++k) {
    eng::GameObject* row = rows_[k].get();
    if (!row || !row->activeInHierarchy() || Owned(marketItems[k])) continue;
    const bool can = Affordable(marketItems[k]);
    if (eng::GameObject* button = row->Find(kPurchaseButton))
      if (auto* image = button->GetComponent<eng::Image>()) image->color = can ? kBuyColor : kCannotBuyColor;
    if (eng::GameObject* price = row->Find("Price"))
      if (auto* label = price->GetComponent<eng::TextLabel>()) label->color = can ? kWhiteText : kShortText;
  }
}

void MarketManager::PurchaseItem(const MarketItem& marketItem) {
  if (!SellsNow(marketItem)) return;
  if (!ExtensionMetods::Coin(marketItem.price, false)) return;
  ExtensionMetods::Coin(marketItem.price, true);
  if (!marketItem.effect) return;
  eng::Engine::Current().tamperStore().SetInt(kOwnedKey + RowName(marketItem.name), 1);
  for (std::size_t k = 0; k < marketItems.size() && k < rows_.size(); ++k)
    if (&marketItems[k] == &marketItem || marketItems[k].name == marketItem.name)
      if (eng::GameObject* row = rows_[k].get()) ShowPrice(*row, marketItems[k]);
  // The scrapers on the board take the new strength at once.
  if (GridController* board = GridController::Ins().get())
    for (const eng::Ref<Scraper>& s : board->scrapers)
      if (Scraper* scraper = s.get()) scraper->LevelChanged();
}

void MarketManager::ShowPrice(eng::GameObject& row, const MarketItem& item) const {
  const bool owned = Owned(item);
  SetText(row, "Price", owned ? OwnedText() : std::to_string(item.price));
  // An owned card says so plainly: no coin, no word to buy, a greyed button that takes no press.
  if (eng::GameObject* coin = row.Find("CoinIcon")) coin->SetActive(!owned);
  if (eng::GameObject* button = row.Find(kPurchaseButton)) {
    if (eng::GameObject* caption = button->Find("Caption")) caption->SetActive(!owned);
    if (auto* image = button->GetComponent<eng::Image>()) image->color = owned ? kOwnedColor : kBuyColor;
    if (eng::GameObject* price = row.Find("Price"))
      if (auto* rect = price->GetComponent<eng::RectNode>(); rect && owned)
        if (auto* b = button->GetComponent<eng::RectNode>()) rect->anchoredPosition = b->anchoredPosition;
    button->RequireComponent<eng::Button>().interactable = !owned;
  }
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
  // Taken before the loop changes any flag. A mixed catalogue is first hidden as a whole: with one
  // of three items hidden, the first call hides all three and the next shows them all.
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
  // A mixed catalogue goes to Float first. Only the type changes, so each item's two numbers
  // survive the switch, and buttonText names the type that the next call will set.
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
  // Before ListCreate has run rows_ is empty, so every index answers null. Index 0 is the first
  // item's row, not the template that heads the list.
  if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= rows_.size()) return nullptr;
  return rows_[static_cast<std::size_t>(itemIndex)].get();
}

eng::Button* MarketManager::PurchaseButtonOf(int itemIndex) const {
  // A missing row, child or component each ends in null, so the caller needs a single check.
  eng::GameObject* row = RowOf(itemIndex);
  eng::GameObject* button = row ? row->Find(kPurchaseButton) : nullptr;
  return button ? button->GetComponent<eng::Button>() : nullptr;
}

// ---- assets ----

MarketAssets MarketAssets::Load(const std::filesystem::path& dir) {
  MarketAssets a;
  // The table is loaded before the catalogue because each record's "data" field is resolved
  // against it.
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
    // Tested level by level so that the message can name the one at fault: 5 upgrades against 4
    // catalogue items are refused, while fewer upgrades than items are fine.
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
  // Both anchors are the same point, so the rectangle keeps the given size and does not stretch
  // with its parent.
  rect.anchorMin = rect.anchorMax = anchor;
  return rect;
}

eng::TextLabel& Label(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size, float fontSize, std::string text = {}) {
  auto& label = Rect(scene, parent, name, anchor, position, size).gameObject().AddComponent<eng::TextLabel>(
      std::move(text));
  label.fontSize = fontSize;
  label.shrinkToFit = true;  // a long name or price never runs off its card
  return label;
}

eng::Image& Picture(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                    eng::Vec2 position, eng::Vec2 size, eng::Color color, eng::TextureHandle sprite = {}) {
  auto& image = Rect(scene, parent, name, anchor, position, size).gameObject().AddComponent<eng::Image>(color);
  image.sprite = std::move(sprite);
  image.raycastTarget = false;
  return image;
}

// One card of the list, the template of every row: the item's icon, its name and what it does
// in words, and the purchase button with the price (or OWNED). The catalogue's raw value and
// level stay on the card for whoever reads the rows, but are not shown: the words say it.
// The template itself is never shown (the list's first card is the first item).
void BuildRowTemplate(eng::Scene& scene, eng::GameObject& holder, float width, float height) {
  auto& row = Rect(scene, holder, "ItemRow", {0.5f, 1}, {0, height + MarketManager::kRowGap}, {width, height});
  row.pivot = {0.5f, 1};
  auto& o = row.gameObject();
  o.AddComponent<eng::Image>(eng::Color{0.20f, 0.24f, 0.34f, 1}).sprite = "Button_Face";
  o.GetComponent<eng::Image>()->raycastTarget = false;
  Picture(scene, o, "IconBack", {0, 0.5f}, {58, 0}, {height - 20, height - 20}, {0.10f, 0.12f, 0.18f, 1}, "Button_Face");
  Picture(scene, o, "Icon", {0, 0.5f}, {58, 0}, {height - 36, height - 36}, {1, 1, 1, 1});
  const float textX = 118, textW = width - textX - 206;
  Label(scene, o, "Name", {0, 0.5f}, {textX + textW / 2, 18}, {textW, 40}, 32).alignment = eng::TextAlign::Left;
  auto& effect = Label(scene, o, "Effect", {0, 0.5f}, {textX + textW / 2, -22}, {textW, 36}, 28);
  effect.alignment = eng::TextAlign::Left;
  effect.color = {0.55f, 0.95f, 0.6f, 1};
  for (const char* kept : {"Value", "Level"}) Label(scene, o, kept, {0, 0.5f}, {0, 0}, {10, 10}, 10).gameObject().SetActive(false);

  // The purchase button, with its word, and the price (or OWNED) drawn on it.
  const eng::Vec2 at{-100, 0}, size{180, height - 24};
  auto& buy = Rect(scene, o, kPurchaseButton, {1, 0.5f}, at, size);
  buy.gameObject().AddComponent<eng::Image>(MarketManager::kBuyColor).sprite = "Button_Face";
  buy.gameObject().AddComponent<eng::Button>();
  Label(scene, buy.gameObject(), "Caption", {0.5f, 0.5f}, {0, 18}, {size.x - 10, 28}, 22, Texts().Get(TextId::MarketBuy));
  Picture(scene, o, "CoinIcon", {1, 0.5f}, at + eng::Vec2{-54, -14}, {30, 30}, {1, 1, 1, 1}, "Icon_Coin");
  Label(scene, o, "Price", {1, 0.5f}, at + eng::Vec2{12, -14}, {120, 34}, 30);
  o.SetActive(false);
}

}  // namespace

MarketManager& BuildMarket(eng::Scene& scene, eng::GameObject& canvas, const MarketAssets& market) {
  constexpr float kWidth = 640, kRow = 110, kTitle = 80, kTop = -400;
  constexpr float kPitch = kRow + MarketManager::kRowGap;
  auto& root = scene.CreateObject("MarketManager", &canvas);
  root.AddComponent<eng::RectNode>().Stretch();

  // child 0: the panel (a dim over the whole screen; a press on it closes the market) > its safe
  // area > the card > the list (the holder) > the row template.
  auto& panel = scene.CreateObject("MarketPanel", &root);
  auto& dim = panel.AddComponent<eng::RectNode>();
  dim.Stretch();
  dim.sizeDelta = {2000, 2000};  // past the safe area, over notches and home bars too
  panel.AddComponent<eng::Image>(eng::Color{0.02f, 0.02f, 0.05f, 0.6f});
  eng::Ref<eng::GameObject> panelRef(panel);
  auto close = [panelRef] {
    if (auto* p = panelRef.get()) p->SetActive(false);
  };
  panel.AddComponent<eng::Button>().AddListener(close);

  const auto rows = static_cast<float>(std::max<std::size_t>(market.marketItems.size(), 1));
  // The card keeps to the safe area, as every control does.
  auto& safe = scene.CreateObject("SafeArea", &panel).AddComponent<eng::RectNode>();
  safe.Stretch();
  safe.safeArea = true;
  auto& card = Rect(scene, safe.gameObject(), "Scroll View", {0.5f, 1}, {0, kTop}, {kWidth + 40, kTitle + kPitch * rows + 24});
  card.pivot = {0.5f, 1};
  card.gameObject().AddComponent<eng::Image>(eng::Color{0.09f, 0.10f, 0.15f, 0.97f}).sprite = "Button_Face";
  card.gameObject().AddComponent<eng::Button>().interactable = false;  // a press on the card is no press outside it
  auto& content = Rect(scene, card.gameObject(), "Content", {0.5f, 1}, {0, -kTitle}, {kWidth, kPitch * rows});
  content.pivot = {0.5f, 1};
  BuildRowTemplate(scene, content.gameObject(), kWidth, kRow);
  auto& title = Label(scene, card.gameObject(), "Title", {0.5f, 1}, {0, -kTitle / 2 - 4}, {kWidth - 200, kTitle - 16}, 44,
                      Texts().Get(TextId::MarketTitle));
  title.color = {1.0f, 0.85f, 0.3f, 1};
  auto& shut = Rect(scene, card.gameObject(), "MarketClose", {1, 1}, {-44, -42}, {64, 64});
  shut.gameObject().AddComponent<eng::Image>().sprite = "Icon_Close";
  shut.gameObject().AddComponent<eng::Button>().AddListener(close);
  panel.SetActive(false);

  // child 1: the control that opens and closes the panel, below the coin counter; drawn above
  // the panel's dim, so it closes what it opened.
  auto& toggle = Rect(scene, root, "Market", {1, 1}, {-100, -170}, {150, 70});
  toggle.gameObject().AddComponent<eng::Image>(eng::Color{0.95f, 0.75f, 0.25f, 1}).sprite = "Button_Face";
  toggle.gameObject().AddComponent<eng::Button>().AddListener([panelRef] {
    eng::GameObject* p = panelRef.get();
    if (!p) return;
    p->SetActive(!p->activeSelf());
    if (p->activeSelf())
      if (MenuManager* menus = MenuManager::Ins().get()) menus->CloseMenusExcept(*p);  // one menu at a time
  });
  auto& caption = Rect(scene, toggle.gameObject(), "Caption", {0.5f, 0.5f}, {0, 2}, {150, 70});
  caption.gameObject().AddComponent<eng::TextLabel>(Texts().Get(TextId::MarketTitle)).fontSize = 28;

  auto& manager = root.AddComponent<MarketManager>();
  manager.marketItems = market.marketItems;
  manager.buttonText = market.buttonText;
  return manager;
}
