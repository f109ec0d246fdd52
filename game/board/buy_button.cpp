/*
 * Sells scrapers for coins and counts the purchases towards a target that ends the tier.
 * RefreshOffer works out the level and price on offer from the tier and the board, and GrayControl
 * runs it before deciding whether the button looks usable. Click pays, places the scraper and
 * hands over to BoughtOne, which saves the count and, at the target, moves to the next tier and
 * rebuilds the display through ValuesUpdate.
 */
#include "game/board/buy_button.h"

#include <algorithm>
#include <string>

#include "engine/base/math.h"
#include "engine/core/engine.h"
#include "engine/scene/game_object.h"
#include "game/board/grid_controller.h"
#include "game/core/game_manager.h"
#include "game/core/level_system.h"
#include "game/rules/economy_rules.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/extension_metods.h"
#include "game/ui/menu_manager.h"

namespace {

void SetLabel(const eng::Ref<eng::TextLabel>& label, const std::string& text) {
  if (auto* l = label.get()) l->SetText(text);
}

void ShowImage(const eng::Ref<eng::Image>& image, bool on) {
  if (auto* i = image.get()) i->SetEnabled(on);
}

}  // namespace

void BuyButton::Start() {
  eng::Store& store = eng::Engine::Current().store();
  // Tiers and counts only grow; a damaged negative value starts from the first tier.
  scraperLevel = std::max(0, store.GetInt(kTierKey, 0));
  buyCounter = std::max(0, store.GetInt(kBuyCounterKey, 0));
  ValuesUpdate();
}

// Reads the target of the current tier, so it must run after scraperLevel changes. The fill is a
// float share, 3 of 4 giving 0.75, and a target of 0 gives an empty bar instead of a division by
// zero.
void BuyButton::ValuesUpdate() {
  const DataOfBuyButton& data = GameManager::Ins()->dataOfBuyButton;
  targetBuyCount = data.buyCounts[scraperLevel];
  SetLabel(tmpCounter, std::to_string(buyCounter) + "/" + std::to_string(targetBuyCount));
  if (auto* fill = counterFillImage.get())
    fill->SetFillAmount(targetBuyCount > 0 ? float(buyCounter) / float(targetBuyCount) : 0.0f);
  // A new price can change whether a purchase is possible.
  GrayControl();
}

void BuyButton::RefreshOffer() {
  const GameManager* gm = GameManager::Ins().get();
  const GridController* board = GridController::Ins().get();
  if (!gm) return;
  const DataOfBuyButton& data = gm->dataOfBuyButton;
  const economy::Purchase offer =
      economy::PurchaseOf(data.buttonPrices[scraperLevel], board ? board->GetHighestLevelOfScrapers() : 1,
                          data.buyLevelsBelowHighest, board ? board->MaxScraperLevel() : 1);
  // placeLevel and priceNow double as the record of what is shown, so an unchanged offer leaves
  // the picture and labels alone.
  if (offer.level == placeLevel && offer.price == priceNow) return;
  placeLevel = offer.level;
  priceNow = offer.price;
  if (auto* img = imgScraper.get(); img && !data.sprites.empty())
    img->sprite = eng::TextureHandle(data.SpriteOf(placeLevel - 1LL));
  SetLabel(tmpScraperLevel, std::to_string(placeLevel));
  SetLabel(tmpPrice, std::to_string(priceNow));
}

void BuyButton::Click() {
  if (GameManager::BoardLocked()) return;  // a drop runs: its scrapers are not on the board
  LevelSystem& levels = *LevelSystem::Ins();
  GridController& board = *GridController::Ins();
  if (levels.Coin() < priceNow || !board.GetEmptyGrid()) return;
  levels.SetCoinShown(economy::AddCoins(levels.Coin(), -double(priceNow)));
  // Must precede BoughtOne: ending a tier there runs ValuesUpdate, GrayControl and RefreshOffer,
  // which can change placeLevel to the next offer.
  board.AddScraper(placeLevel);
  if (auto* guide = TutorialManager::Ins().get()) guide->BuyButtonClicked();
  BoughtOne();
  ExtensionMetods::ScaleChange(gameObject(), eng::Vec3{0.1f}, 0.15f, eng::Easing::OutBounce, true);
}

void BuyButton::BoughtOne() {
  eng::Store& store = eng::Engine::Current().store();
  buyCounter = eng::SaturatingAdd(buyCounter, 1);
  store.SetInt(kBuyCounterKey, buyCounter);
  SetLabel(tmpCounter, std::to_string(buyCounter) + "/" + std::to_string(targetBuyCount));
  if (auto* fill = counterFillImage.get())
    fill->SetFillAmount(targetBuyCount > 0 ? float(buyCounter) / float(targetBuyCount) : 0.0f);
  // Reaching the target ends the tier (a count already past it, from damaged data, too).
  if (buyCounter >= targetBuyCount) {
    // With a target of 5, the fifth purchase lands here: the tier goes up, the counter restarts at
    // 0 and ValuesUpdate loads the new target.
    scraperLevel = eng::SaturatingAdd(scraperLevel, 1);
    store.SetInt(kTierKey, scraperLevel);
    buyCounter = 0;
    store.SetInt(kBuyCounterKey, buyCounter);
    ValuesUpdate();
  }
}

void BuyButton::GrayControl() {
  // Runs first, so the coins are compared with the current price and not the last one shown.
  RefreshOffer();
  const LevelSystem* levels = LevelSystem::Ins().get();
  const GridController* board = GridController::Ins().get();
  if (levels && board && levels->Coin() >= priceNow && board->GetEmptyGrid())
    GrayClose();
  else
    GrayOpen();
}

void BuyButton::GrayOpen() {
  ShowImage(imgGray, true);
  ShowImage(imgGray2, true);
}

void BuyButton::GrayClose() {
  ShowImage(imgGray, false);
  ShowImage(imgGray2, false);
}

// Asks imgGray alone, since GrayOpen and GrayClose switch both images together; without imgGray
// the answer is false.
bool BuyButton::gray() const {
  const auto* g = imgGray.get();
  return g && g->enabled();
}
