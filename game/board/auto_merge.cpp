/*
 * Spends a stock of merges one press at a time and, once it is empty, trades coins for a new one.
 * Start loads the two saved counts, and ValuesUpdate derives the price, the labels, the visible
 * area and the gray state from them. Click changes a count, writes it to the store, then runs
 * ValuesUpdate again, so what is shown follows what is saved.
 */
#include "game/board/auto_merge.h"

#include <algorithm>
#include <string>

#include "engine/base/math.h"
#include "engine/core/engine.h"
#include "game/board/grid_controller.h"
#include "game/core/game_manager.h"
#include "game/core/level_system.h"
#include "game/ui/extension_metods.h"
#include "game/ui/vibration.h"

namespace {

void SetLabel(const eng::Ref<eng::TextLabel>& label, const std::string& text) {
  if (auto* l = label.get()) l->SetText(text);
}

bool PairExists() {
  const GridController* board = GridController::Ins().get();
  return board && board->GetOutoMergeList().has_value();
}

}  // namespace

void AutoMerge::Start() {
  eng::Store& store = eng::Engine::Current().store();
  // Both only count up from 0; a damaged negative value reads as none.
  level = std::max(0, store.GetInt(kPacksKey, 0));
  mergeCounter = std::max(0, store.GetInt(kMergesLeftKey, 0));
  ValuesUpdate();
}

void AutoMerge::ValuesUpdate() {
  const DataOfAutoMerge& data = GameManager::Ins()->dataOfAutoMerge;
  maxMergeCount = data.mergeCount;
  SetLabel(tmpCounter, std::to_string(mergeCounter) + "/" + std::to_string(maxMergeCount));
  // level counts the packs already bought, so it indexes the next one's price: after 2 packs,
  // prices[2].
  priceNow = data.prices[level];
  SetLabel(tmpPrice, std::to_string(priceNow));
  const bool left = mergeCounter != 0;
  if (auto* top = topArea.get()) top->SetActive(left);
  if (auto* bot = botArea.get()) bot->SetActive(!left);
  // A new price or stock can change whether the button can be used.
  GrayControl();
}

void AutoMerge::Click() {
  if (GameManager::BoardLocked()) return;  // a drop runs: its scrapers are not on the board
  if (!PairExists()) return;  // not even a pack is sold without a pair
  if (mergeCounter > 0) {
    if (auto* v = Vibration::Ins().get()) v->Play("AutoMergeButton");
    GridController::Ins()->AutoMergeAction();
    BoughtOne();
    ExtensionMetods::ScaleChange(gameObject(), eng::Vec3{0.1f}, 0.15f, eng::Easing::OutBounce, true);
    // Spending the last merge takes the counter from 1 to 0, and this call then swaps topArea for
    // botArea.
    ValuesUpdate();
    return;
  }
  LevelSystem& levels = *LevelSystem::Ins();
  if (levels.Coin() < priceNow) return;
  // Charged while priceNow still belongs to the pack being sold; ValuesUpdate below replaces it
  // with the next one's.
  levels.SetCoinShown(eng::SaturatingSub(levels.Coin(), priceNow));
  eng::Store& store = eng::Engine::Current().store();
  level = eng::SaturatingAdd(level, 1);
  store.SetInt(kPacksKey, level);
  // Set, not added: this path is reached with no merges left, so none are lost.
  mergeCounter = GameManager::Ins()->dataOfAutoMerge.mergeCount;
  store.SetInt(kMergesLeftKey, mergeCounter);
  ValuesUpdate();
  ExtensionMetods::ScaleChange(gameObject(), eng::Vec3{0.1f}, 0.15f, eng::Easing::OutBounce, true);
}

// Takes one merge off the stock and saves it; the areas and the gray state wait for the
// ValuesUpdate that Click runs next.
void AutoMerge::BoughtOne() {
  mergeCounter = eng::SaturatingSub(mergeCounter, 1);
  eng::Engine::Current().store().SetInt(kMergesLeftKey, mergeCounter);
  SetLabel(tmpCounter, std::to_string(mergeCounter) + "/" + std::to_string(maxMergeCount));
}

void AutoMerge::GrayControl() {
  bool usable = false;
  if (mergeCounter != 0) {
    usable = PairExists();
  } else if (const LevelSystem* levels = LevelSystem::Ins().get()) {
    usable = levels->Coin() >= priceNow;  // the pack offer: the pair is not considered
  }
  if (usable)
    GrayClose();
  else
    GrayOpen();
}

void AutoMerge::GrayOpen() {
  for (const auto& img : imgGrays)
    if (auto* i = img.get()) i->SetEnabled(true);
}

void AutoMerge::GrayClose() {
  for (const auto& img : imgGrays)
    if (auto* i = img.get()) i->SetEnabled(false);
}

// One enabled image is enough for true; null references are skipped, and an empty list gives
// false.
bool AutoMerge::gray() const {
  for (const auto& img : imgGrays)
    if (const auto* i = img.get(); i && i->enabled()) return true;
  return false;
}
