/*
 * Drives the guide's hand as two alternating legs, each started by the completion of the other's
 * scale tween, until a merge clears isActive. BuyButtonClicked enters the loop, after a purchase
 * or from Start, and MoveAndScaleHand then keeps it going by itself. Update meanwhile refreshes
 * the scrapers' screen points and opens Drop when the player would otherwise be stuck. isActive is
 * false until Awake reads the saved value, so the guide does nothing before that.
 */
#include "game/tutorial/tutorial_manager.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_node.h"
#include "game/board/buy_button.h"
#include "game/board/grid_controller.h"
#include "game/core/game_manager.h"
#include "game/core/level_system.h"
#include "game/tutorial/hand.h"
#include "game/ui/menu_manager.h"

namespace {

// Both legs last kScaleDelay + kScaleDuration = 0.55 + 0.15 = 0.7 s, half of kLoopSeconds. The
// slide to the second scraper ends at 0.4 s, leaving a short rest before the press at 0.55 s.
// Neither move may exceed 0.7 s, or it would still be running when the next leg moves the same
// node.
constexpr float kToSecondMove = 0.4f;
constexpr float kToFirstMove = 0.7f;
constexpr float kScaleDuration = 0.15f;
constexpr float kScaleDelay = 0.55f;

}  // namespace

void TutorialManager::Awake() {
  isActive = eng::Engine::Current().tamperStore().GetBool(kSaveKey, true);
  // This is only reported: PlaceHand and MoveHand skip a hand without a rectangle, so it stays
  // where it is.
  if (hand.Alive() && !hand->GetComponent<eng::RectNode>())
    eng::LogError("TutorialManager: the hand has no screen rectangle, so it cannot point at the scrapers");
  if (!isActive) return;
  if (auto* menus = MenuManager::Ins().get()) menus->DropButtonClose();
}

void TutorialManager::Start() {
  const GridController* board = GridController::Ins().get();
  // With three or more scrapers on a restart, the hand waits for the next purchase.
  if (board && board->scraperCount() == 2) BuyButtonClicked();
}

void TutorialManager::Update() {
  if (!isActive) return;
  // A leg under way keeps the end point it started with; moved scrapers count from the next leg,
  // which refreshes the points itself.
  RefreshPoints();
  KeepAWayForward();
}

bool TutorialManager::HoldsPurchases() {
  const TutorialManager* guide = Ins().get();
  return guide && guide->isActive;
}

void TutorialManager::KeepAWayForward() {
  // Drop waits for the first merge only while a merge or a purchase can still happen.
  const GridController* board = GridController::Ins().get();
  const BuyButton* buy = BuyButton::Ins().get();
  const LevelSystem* levels = LevelSystem::Ins().get();
  MenuManager* menus = MenuManager::Ins().get();
  if (!board || !buy || !levels || !menus || GameManager::BoardLocked()) return;
  if (board->scraperCount() == 0 || board->GetOutoMergeList()) return;
  // Coins equal to the price are enough, but a purchase also needs an empty cell: with 50 coins, a
  // price of 50 and a full board with no merge, Drop opens.
  if (levels->Coin() >= buy->priceNow && board->GetEmptyGrid()) return;
  const eng::GameObject* drop = menus->dropBTN.get();
  if (drop && !drop->activeSelf()) menus->DropButtonOpen();
}

bool TutorialManager::handVisible() const {
  const eng::GameObject* h = hand.get();
  return h && h->activeInHierarchy();
}

bool TutorialManager::RefreshPoints() {
  const GridController* board = GridController::Ins().get();
  const eng::Camera* camera = eng::Camera::Main();
  if (!board || !camera) return false;
  std::array<const Scraper*, 2> firstTwo{};
  std::size_t found = 0;
  for (const eng::Ref<Scraper>& s : board->scrapers) {
    if (const Scraper* p = s.get(); p && found < 2) firstTwo[found++] = p;
  }
  // Both points keep their last values when two live scrapers cannot be found.
  if (found < 2) return false;
  const eng::Vec3 a = camera->WorldToScreenPoint(firstTwo[0]->gameObject().position());
  const eng::Vec3 b = camera->WorldToScreenPoint(firstTwo[1]->gameObject().position());
  point1 = {a.x, a.y};
  point2 = {b.x, b.y};
  return true;
}

void TutorialManager::PlaceHand(eng::Vec2 screen) {
  if (eng::GameObject* h = hand.get())
    if (auto* rect = h->GetComponent<eng::RectNode>()) rect->anchoredPosition = AnchoredPositionAt(*rect, screen);
}

void TutorialManager::MoveHand(eng::Vec2 screen, float duration) {
  eng::GameObject* h = hand.get();
  auto* rect = h ? h->GetComponent<eng::RectNode>() : nullptr;
  if (!rect) return;
  // Grouped under the hand, so stopping the hand's tweens stops the move too.
  eng::TweenAnchoredPosition(*rect, AnchoredPositionAt(*rect, screen), duration).SetTarget(*h);
}

void TutorialManager::BuyButtonClicked() {
  if (!isActive || !RefreshPoints()) return;
  eng::GameObject* h = hand.get();
  if (!h) return;
  // A loop already running is stopped, so only one ever drives the hand.
  eng::KillTweens(*h);
  if (!defaScaleTaken_) {
    defaScale = h->localScale();
    defaScaleTaken_ = true;
  }
  h->SetActive(true);
  PlaceHand(point1);
  // The loop begins pressed on the first scraper, at 0.85 for a resting scale of 1. The first
  // leg's scale tween aims for the same 0.85, so it changes nothing to see, but its completion
  // still starts the way back.
  h->SetLocalScale(defaScale * kPressedScale);
  MoveAndScaleHand(true);
}

void TutorialManager::MoveAndScaleHand(bool toScraper1) {
  // The chain ends here once the guide is over or a scraper is missing: no tween is started, so
  // nothing calls the next leg until BuyButtonClicked starts a new loop.
  if (!isActive || !RefreshPoints()) return;
  eng::GameObject* h = hand.get();
  if (!h) return;
  MoveHand(toScraper1 ? point2 : point1, toScraper1 ? kToSecondMove : kToFirstMove);
  const eng::Vec3 scale = toScraper1 ? defaScale * kPressedScale : defaScale;
  eng::Ref<TutorialManager> self(this);
  // The scale tween is the leg's clock, since its delay and duration together last at least as
  // long as the slide.
  eng::TweenScale(*h, scale, kScaleDuration).SetDelay(kScaleDelay).OnComplete([self, toScraper1] {
    if (TutorialManager* guide = self.get()) guide->MoveAndScaleHand(!toScraper1);
  });
}

void TutorialManager::Merged() {
  if (!isActive) return;
  if (auto* menus = MenuManager::Ins().get()) menus->DropButtonOpen();
  if (eng::GameObject* h = hand.get()) {
    // Stopping the tweens breaks the chain, as each leg is started by a completion.
    eng::KillTweens(*h);
    h->SetActive(false);
  }
  isActive = false;
  eng::Engine::Current().tamperStore().SetBool(kSaveKey, false);
}
