/*
 * Leads a new player by a pointing hand, a line of words and faded panels until the first merge,
 * then points once at the Drop button. Each frame Update picks the target from the live board: two
 * scrapers to merge, else the buy button if a purchase is possible, else Drop. pressing_ is the
 * shared state: empty means the merge loop, otherwise it names the control being pressed. Merged
 * ends the main part, saves that and turns on dropStep_, which lasts until EndHint. Each change of
 * loop kills the hand's tweens first.
 */
#include "game/tutorial/tutorial_manager.h"

#include <algorithm>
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

constexpr float kToSecondMove = 0.4f;
constexpr float kToFirstMove = 0.7f;
constexpr float kScaleDuration = 0.15f;
constexpr float kScaleDelay = 0.55f;

}  // namespace

void TutorialManager::Awake() {
  // With nothing saved the default is true, so a first launch starts the guide.
  isActive = eng::Engine::Current().tamperStore().GetBool(kSaveKey, true);
  if (hand.Alive() && !hand->GetComponent<eng::RectNode>())
    eng::LogError("TutorialManager: the hand has no screen rectangle, so it cannot point at the scrapers");
  if (!isActive) {
    // The hint has been followed on an earlier launch: a player who knows the game needs no words.
    if (eng::TextLabel* w = words.get()) w->gameObject().SetActive(false);
    return;
  }
  // Drop stays closed until Merged or KeepAWayForward opens it.
  if (auto* menus = MenuManager::Ins().get()) menus->DropButtonClose();
}

void TutorialManager::Start() {
  const GridController* board = GridController::Ins().get();
  if (board && board->scraperCount() == 2) BuyButtonClicked();
}

// Returns true while a panel is open, even if the hand was hidden earlier, so Update stops there.
// Once the panels close, the hidden hand makes Update start the right loop afresh.
bool TutorialManager::HideHandForPanels() {
  const bool open = std::any_of(panels.begin(), panels.end(), [](const eng::Ref<eng::GameObject>& p) {
    const eng::GameObject* o = p.get();
    return o && o->activeInHierarchy();
  });
  if (open)
    if (eng::GameObject* h = hand.get(); h && h->activeSelf()) {
      eng::KillTweens(*h);
      h->SetLocalScale(defaScale);
      h->SetActive(false);
      pressing_.clear();
    }
  return open;
}

void TutorialManager::Update() {
  if ((dropStep_ || isActive) && HideHandForPanels()) return;
  if (dropStep_) {
    const MenuManager* menus = MenuManager::Ins().get();
    const eng::GameObject* drop = menus ? menus->dropBTN.get() : nullptr;
    // The last hint ends when Drop leaves the screen or the board locks.
    if (!drop || !drop->activeInHierarchy() || GameManager::BoardLocked())
      EndHint();
    else
      PressOn(drop, "drop");
    return;
  }
  if (!isActive) return;
  const bool two = RefreshPoints();
  // Runs before the lock check and the choice of step, so a Drop button opened here can be pointed
  // at in the same frame.
  KeepAWayForward();
  if (GameManager::BoardLocked()) {
    // A drop is on (the guide let the player drop with nothing to merge): nothing to press.
    if (eng::GameObject* h = hand.get(); h && h->activeSelf()) {
      // The scale may be left mid-press, because PressOn and BuyButtonClicked both set it again
      // before the hand is seen.
      eng::KillTweens(*h);
      h->SetActive(false);
    }
    pressing_.clear();
    return;
  }
  if (two) {
    ShowStep(TextId::TutorialMerge, true);
    // Restarts the merge loop when the hand was on a button or hidden. Calling this every frame
    // would put the hand back on point1 each time and it would never travel.
    if (!pressing_.empty() || !handVisible()) BuyButtonClicked();
    return;
  }
  const BuyButton* buy = BuyButton::Ins().get();
  const LevelSystem* levels = LevelSystem::Ins().get();
  const GridController* board = GridController::Ins().get();
  const MenuManager* menus = MenuManager::Ins().get();
  const eng::GameObject* drop = menus ? menus->dropBTN.get() : nullptr;
  // Coins equal to the price are enough, but a free grid is needed too. If neither branch applies,
  // the hand and words stay as they were.
  if (buy && levels && board && levels->Coin() >= buy->priceNow && board->GetEmptyGrid()) {
    ShowStep(TextId::TutorialBuy, true);
    PressOn(&buy->gameObject(), "buy");
  } else if (drop && drop->activeInHierarchy()) {
    ShowStep(TextId::TutorialDrop, true);
    PressOn(drop, "drop");
  }
}

std::string TutorialManager::step() const {
  if (dropStep_) return "drop";
  if (!isActive) return "";
  // An empty name reads as "merge", also while the hand is hidden.
  return pressing_.empty() ? "merge" : pressing_;
}

void TutorialManager::TakeRestingScale() {
  // Taken once, before this class first shrinks the hand. Reading it again mid-press would make
  // the pressed size the new resting size, and the hand would shrink further each time.
  if (defaScaleTaken_ || !hand.get()) return;
  defaScale = hand->localScale();
  defaScaleTaken_ = true;
}

void TutorialManager::PressOn(const eng::GameObject* control, const char* stepName) {
  eng::GameObject* h = hand.get();
  const auto* rect = control ? control->GetComponent<eng::RectNode>() : nullptr;
  if (!h || !rect) return;
  // The fingertip on the control's upper half, so the hand below it stays on screen (and out of
  // a phone's home bar) even for a control along the bottom edge.
  const eng::Rect r = rect->screenRect();
  // Three quarters of the way up: a control from y 100 to 180 has its centre at 140, and 80 * 0.25
  // puts the point at 160.
  const eng::Vec2 point{r.center().x, r.center().y + r.height() * 0.25f};
  // Already pressing this control, so the running tween is kept; restarting it each frame would
  // freeze the hand at its resting scale.
  if (pressing_ == stepName && h->activeSelf()) {
    PlaceHand(point);  // the control may move (a layout change)
    return;
  }
  eng::KillTweens(*h);
  TakeRestingScale();
  pressing_ = stepName;
  h->SetActive(true);
  h->SetLocalScale(defaScale);
  PlaceHand(point);
  // Each way takes a quarter of kLoopSeconds, so one press and release takes half of it, repeating
  // until the tweens are killed.
  eng::TweenScale(*h, defaScale * kPressedScale, kLoopSeconds / 4).SetLoops(-1, eng::LoopType::Yoyo).SetEase(eng::Easing::InOutSine);
}

void TutorialManager::LateUpdate() {
  if (dropStep_ || isActive) KeepOffTheGoal();  // after the tweens, which open the goal panel
}

void TutorialManager::KeepOffTheGoal() {
  // The level's goal panel (hard and boss levels) takes the hint's place; the hand still shows the way.
  const MenuManager* menus = MenuManager::Ins().get();
  const eng::GameObject* goal = menus ? menus->levelGoalOBJ.get() : nullptr;
  // Checked every frame, so the words return when the panel closes. The label is switched, not its
  // object, which leaves the object's active state alone.
  if (eng::TextLabel* w = words.get()) w->SetEnabled(!(goal && goal->activeInHierarchy()));
}

void TutorialManager::ShowStep(TextId id, bool dim) {
  // Update calls this every frame, so the text is set only when it differs.
  if (eng::TextLabel* w = words.get())
    if (const std::string& text = Texts().Get(id); w->text() != text) w->SetText(text);
  for (const eng::Ref<eng::GroupFader>& f : dimmed)
    if (eng::GroupFader* fader = f.get()) fader->SetAlpha(dim ? kDimmedAlpha : 1.0f);
}

void TutorialManager::EndHint() {
  dropStep_ = false;
  pressing_.clear();
  ShowStep(TextId::TutorialDrop, false);
  if (eng::GameObject* h = hand.get()) {
    eng::KillTweens(*h);
    h->SetLocalScale(defaScale);
    h->SetActive(false);
  }
}

bool TutorialManager::HoldsPurchases() {
  const TutorialManager* guide = Ins().get();
  // Already false during the final Drop hint, since Merged clears isActive first.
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
  // With one scraper, 5 coins and a price of 10, neither a merge nor a purchase is possible, so
  // Drop opens; otherwise the player would be stuck.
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
    // Dead references are skipped: for a list of dead, A, B, C the points become A and B. With
    // fewer than two, point1 and point2 keep their old values and callers must heed the false
    // result.
    if (const Scraper* p = s.get(); p && found < 2) firstTwo[found++] = p;
  }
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

// Starts the merge loop from point1, whoever calls it; Start and Update do so without any click.
void TutorialManager::BuyButtonClicked() {
  if (!isActive || !RefreshPoints()) return;
  eng::GameObject* h = hand.get();
  if (!h) return;
  // A loop already running is stopped, so only one ever drives the hand.
  eng::KillTweens(*h);
  TakeRestingScale();
  pressing_.clear();
  h->SetActive(true);
  PlaceHand(point1);
  h->SetLocalScale(defaScale * kPressedScale);
  MoveAndScaleHand(true);
}

void TutorialManager::MoveAndScaleHand(bool toScraper1) {
  if (!isActive || !RefreshPoints()) return;
  eng::GameObject* h = hand.get();
  if (!h) return;
  // True heads for point2 and false for point1. The points are refreshed on each leg, so the hand
  // follows scrapers that have moved.
  MoveHand(toScraper1 ? point2 : point1, toScraper1 ? kToSecondMove : kToFirstMove);
  const eng::Vec3 scale = toScraper1 ? defaScale * kPressedScale : defaScale;
  eng::Ref<TutorialManager> self(this);
  // This tween is also the loop's clock: 0.55 + 0.15 gives 0.7 seconds a leg. The move to point2
  // takes 0.4 and rests for 0.3, while the way back fills the whole leg. Killing the hand's tweens
  // therefore ends the loop, and self guards against a guide that is gone.
  eng::TweenScale(*h, scale, kScaleDuration).SetDelay(kScaleDelay).OnComplete([self, toScraper1] {
    if (TutorialManager* guide = self.get()) guide->MoveAndScaleHand(!toScraper1);
  });
}

void TutorialManager::Merged() {
  // Later merges stop here, because the first one clears isActive.
  if (!isActive) return;
  if (auto* menus = MenuManager::Ins().get()) menus->DropButtonOpen();
  if (eng::GameObject* h = hand.get()) {
    eng::KillTweens(*h);
    h->SetLocalScale(defaScale);
    h->SetActive(false);
  }
  pressing_.clear();
  isActive = false;
  // Saved at the merge, not after the Drop hint, so the next launch finds false and Awake hides
  // the words.
  eng::Engine::Current().tamperStore().SetBool(kSaveKey, false);
  // The last instruction: Drop, shown now; the hand goes there from the next frame.
  dropStep_ = true;
  ShowStep(TextId::TutorialDrop, true);
}
