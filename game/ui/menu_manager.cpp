#include "game/ui/menu_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/base/saturating.h"
#include "engine/analytics/analytics.h"
#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/text_layout.h"
#include "game/core/game_manager.h"
#include "game/core/level_system.h"
#include "game/ui/extension_metods.h"
#include "game/ui/game_texts.h"

namespace {

constexpr const char* kMainScene = "MainScene";


bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A plain 32-bit integer: white space around it, an optional sign, decimal digits, nothing else.
std::optional<int> ParseInt32(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  // from_chars accepts a leading minus but no plus, so the plus is removed by hand.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    // Without this check "+-5" would be read as -5 once its plus is gone.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" yields 12 with the end short
  // of the text; only a full match counts. 2147483648 is refused as out of range.
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Screen nodes are placed by anchors, not by their world position, so a world point projected
// to the screen lands here.
eng::Vec2 AnchoredAt(eng::RectNode& node, eng::Vec2 screenPoint) { return node.AnchorAtCornerFor(screenPoint); }

eng::Vec2 ScreenPointOf(eng::Vec3 world) {
  const eng::Vec3 s = eng::Camera::RequireMain().WorldToScreenPoint(world);
  return {s.x, s.y};
}

eng::Button& ButtonOf(eng::GameObject& control) { return control.RequireComponent<eng::Button>(); }

}  // namespace

// ---- start-up ----

void MenuManager::Awake() {
  auto& analytics = eng::Engine::Current().Get<eng::Analytics>();
  eng::Ref<MenuManager> self(this);
  // The listener is added before Initialize, so it is in place even if readiness is announced
  // during that call.
  analytics.AddReadyListener(*this, [self] {
    if (auto* m = self.get()) m->OnTarvelReady();
  });
  analytics.Initialize();
}

void MenuManager::Start() {
  // The scene is loaded afresh for every level, so the number now is the one being played.
  if (auto* title = levelCompletedTXT.get())
    if (auto* levels = LevelSystem::Ins().get())
      title->SetText(GameText(TextId::LevelCompleted, {{"level", std::to_string(levels->levelNo)}}));
  eng::Ref<MenuManager> self(this);
  eng::Engine::Current().Get<eng::TextLayout>().Subscribe(*this, [self](eng::TextLabel& label) {
    if (auto* m = self.get()) m->OnCoinUpdate(label);
  });
}

void MenuManager::OnTarvelReady() { eng::Engine::Current().clock().SetTimeScale(1.0f); }

// ---- the main menu ----

void MenuManager::DropBTN() {
  if (GameManager::Ins()->isDropping) return;
  // The last argument selects a punch: the scale swings by 0.1 around its present value instead of
  // being tweened to 0.1.
  ExtensionMetods::ScaleChange(*dropBTN, eng::Vec3(0.1f), 0.15f, eng::Easing::OutBounce, true);
  // The menu's fade-in that the last failed drop scheduled is cancelled, and the menu takes no
  // presses while it fades out and stays out: nothing on the board changes during a drop.
  eng::GroupFader& menu = *mainMenuCanvasGroup;
  eng::KillTweens(menu);
  // Takes effect at once, while the fade below waits 0.1 s. ReOpenButtons turns it on again.
  menu.interactable = false;
  eng::TweenFade(menu, 0, 0.1f).SetEase(eng::Easing::OutCubic).SetDelay(0.1f);
  GameManager::Ins()->ButtonDrop();
  StartGameBTN();
}

void MenuManager::StartGameBTN() {
  auto& analytics = eng::Engine::Current().Get<eng::Analytics>();
  if (analytics.IsReady()) analytics.LevelStarted(LevelSystem::Ins()->levelNo);
  eng::Ref<eng::GameObject> hint = TutorialGO;
  // Faded rather than shrunk: words shrinking to a dot read as a glitch.
  eng::TextLabel* words = TutorialGO->GetComponent<eng::TextLabel>();
  const float alpha = words ? words->alpha() : 1.0f;
  auto hide = [hint, alpha] {
    if (auto* o = hint.get()) {
      o->SetActive(false);
      if (auto* w = o->GetComponent<eng::TextLabel>()) w->SetAlpha(alpha);  // whole again if it ever shows
    }
  };
  if (words)
    eng::TweenFade(*words, 0, 0.3f).OnComplete(hide);
  else
    eng::TweenScale(*TutorialGO, 0, 0.3f).OnComplete(hide);
}

void MenuManager::DropButtonOpen() {
  if (auto* drop = dropBTN.get()) drop->SetActive(true);
}

void MenuManager::DropButtonClose() {
  if (auto* drop = dropBTN.get()) drop->SetActive(false);
}

void MenuManager::ReOpenButtons(float delay) {
  eng::Ref<eng::GroupFader> menu = mainMenuCanvasGroup;
  // A fade-out still running from DropBTN would pull against this fade. If DropBTN cancels this
  // one during its delay, OnStart has not run and the menu stays closed to presses.
  eng::KillTweens(*menu);
  // Live again as it starts to show.
  eng::TweenFade(*menu, 1, 0.2f).SetEase(eng::Easing::InCubic).SetDelay(delay).OnStart([menu] {
    if (auto* m = menu.get()) m->interactable = true;
  });
}

// ---- coin labels ----

void MenuManager::OnCoinUpdate(eng::TextLabel& obj) {
  eng::TextLabel* coin = CoinTXT.get();
  eng::TextLabel* shown = CoinTXTyeni.get();
  // Menus without a visible counter leave the plain balance as it was written.
  if (&obj != coin || !shown) return;
  // Parsing decides whether the text is a fresh balance. Even a short amount stops being one after
  // formatting: 500 becomes "$500", which no longer parses.
  const std::optional<int> value = ParseInt32(coin->text());
  if (!value) return;  // also ends the loop: "$1.23K" is not a number

  eng::GameObject& node = shown->gameObject();
  // A second coin change can arrive in the middle of a punch. Stopping it and resetting the scale
  // to 1 keeps the new punch from starting at a swollen size.
  eng::KillTweens(node);
  node.SetLocalScale(eng::Vec3(1));
  eng::Ref<eng::GameObject> nodeRef(node);
  // Runs on unscaled time, so the counter also reacts while the time scale is 0.
  eng::PunchScale(node, eng::Vec3(0.2f), 0.2f, 0, 1).SetUnscaledTime().OnComplete([nodeRef] {
    if (auto* o = nodeRef.get()) o->SetLocalScale(eng::Vec3(1));
  });

  // A balance of 1234 turns CoinTXT into "$1.23K"; the visible label below then gets "1.23K".
  coin->SetText(GetDolarIsareti() + KMBHesapla(*value));
  coin->ForceRelayout();  // its notification comes back next frame and is ignored above
  std::string_view plain = coin->text();
  while (!plain.empty() && plain.front() == '$') plain.remove_prefix(1);
  shown->SetText(std::string(plain));
  shown->ForceRelayout();
}

std::string MenuManager::KMBHesapla(int num) {
  std::string s = std::to_string(num);
  if (num < 1000) return s;
  // Thousands: the last digit is dropped and the point goes in front of the old last three. 1234
  // becomes "123", then "1.23K"; 12345 gives "12.34K" and 999999 gives "999.99K", never rounded up
  // to a million.
  if (num <= 999999) {
    const std::size_t n = s.size();
    s.pop_back();
    s.insert(n - 3, ".");
    return s + "K";
  }
  // Millions: dropping three digits leaves thousands, and the point goes before the last three of
  // those. 123456789 becomes "123456", then "123.456M"; 1000000 gives "1.000M".
  if (num <= 999999999) {
    s.erase(s.size() - 3);
    s.insert(s.size() - 3, ".");
    return s + "M";
  }
  // Billions: six digits are dropped, so the largest int, 2147483647, becomes "2147" and then
  // "2.147B".
  s.erase(s.size() - 6);
  s.insert(s.size() - 3, ".");
  return s + "B";
}

// ---- level start ----

void MenuManager::OpenLevelGoal(LevelProperties::LevelType levelType) {
  levelGoalOBJ->SetActive(true);
  switch (levelType) {
    case LevelProperties::LevelType::Boss:
      levelGoalIcon->sprite = swordSprite;
      // The count is switched off here and on again in the chest branch, so the panel can be
      // reused for either kind of level.
      levelGoalCount->gameObject().SetActive(false);
      return;
    case LevelProperties::LevelType::Normal:
      levelGoalOBJ->SetActive(false);  // a normal level shows no goal; the panel is still set up
      [[fallthrough]];
    case LevelProperties::LevelType::Hard:
      levelGoalIcon->sprite = chestSprite;
      levelGoalCount->gameObject().SetActive(true);
      levelGoalCount->SetText(std::to_string(LevelProperties::Ins()->chestGoal));
      return;
  }
}

void MenuManager::LevelOnboardUI(int index) {
  eng::GroupFader& banner = *eng::At(OnboardCanvases, index);
  eng::GameObject& title = *eng::At(onboardTitles, index);
  eng::Ref<MenuManager> self(this);
  eng::Ref<eng::GroupFader> bannerRef(banner);

  // In, a moment on screen, out; each step its own tween, so a menu opened meanwhile can end the
  // banner (EndBanners) without the goal panel's timer, which is the manager's own.
  banner.gameObject().SetActive(true);
  eng::TweenFade(banner, 1, kBannerFade);
  eng::TweenScale(title, 1, kBannerTitle).SetDelay(kBannerFade);
  eng::TweenScale(title, 0, kBannerOut).SetDelay(kBannerGoal);
  eng::TweenFade(banner, 0, kBannerOut).SetDelay(kBannerGoal).OnComplete([bannerRef] {
    if (auto* faded = bannerRef.get()) faded->gameObject().SetActive(false);
  });
  // As it goes out the goal panel opens: the board is the player's from here.
  eng::TweenValue(0, 1, kBannerGoal).SetTarget(*this).OnComplete([self] {
    if (auto* m = self.get()) m->OpenLevelGoal(LevelProperties::Ins()->type);
  });
}

bool MenuManager::AMenuIsOpen() const {
  return std::any_of(menuPanels.begin(), menuPanels.end(), [](const eng::Ref<eng::GameObject>& p) {
    const eng::GameObject* panel = p.get();
    return panel && panel->activeInHierarchy();
  });
}

void MenuManager::CloseMenusExcept(const eng::GameObject& keep) {
  for (const eng::Ref<eng::GameObject>& p : menuPanels)
    if (eng::GameObject* panel = p.get(); panel && panel != &keep) panel->SetActive(false);
}

void MenuManager::EndBanners() {
  for (std::size_t i = 0; i < OnboardCanvases.size(); ++i) {
    eng::GroupFader* banner = OnboardCanvases[i].get();
    if (!banner || !banner->gameObject().activeSelf()) continue;
    eng::KillTweens(*banner);
    banner->SetAlpha(0);
    banner->gameObject().SetActive(false);
    if (i < onboardTitles.size())
      if (eng::GameObject* title = onboardTitles[i].get()) {
        eng::KillTweens(*title);
        title->SetLocalScale(eng::Vec3(0));
      }
  }
}

void MenuManager::LateUpdate() {
  // A banner is never drawn over an open menu: it would hide what the player opened.
  if (AMenuIsOpen()) EndBanners();
}

// ---- win and fail ----

void MenuManager::GiveChestRewards(int coinCount, int giftCount, int scraperCount, int scraperLevel) {
  if (coinCount > 0) {
    rewardCoin->SetActive(true);
    rewardCoinCount->SetText(std::to_string(coinCount));
    LevelSystem& levels = *LevelSystem::Ins();
    levels.SetCoin(eng::SaturatingAdd(levels.Coin(), coinCount));
    // Kept on purpose: the reward saves the balance it paid itself, although SetCoin has just
    // saved the same value. Both writes fall in this frame's one commit, so the save and the disk
    // see one change. The coin label is left to the coins flying in (SetCoin, not SetCoinShown).
    eng::Engine::Current().tamperStore().SetInt(LevelSystem::kCoinKey, levels.Coin());
  }
  if (giftCount > 0) {
    rewardGift->SetActive(true);
    rewardGiftCount->SetText(std::to_string(giftCount));
  }
  if (scraperCount > 0) {
    rewardScraper->SetActive(true);
    rewardScraperIcon->sprite = eng::TextureHandle(GameManager::Ins()->dataOfBuyButton.SpriteOf(scraperLevel - 1LL));
    rewardScraperCount->SetText(std::to_string(scraperCount));
  }
}

void MenuManager::EndGameMenuSeq() {
  eng::Image& backdrop = EndGameMenuGO->child(0).RequireComponent<eng::Image>();
  // The fade starts from the current alpha, so it is cleared first to make the backdrop appear
  // gradually.
  backdrop.SetAlpha(0);
  eng::TweenFade(backdrop, 0.9f, 0.25f);
  eng::TweenAnchoredPositionY(*TopUI, -275, 0.5f);
  // The next control starts to grow after 1.5 s and is full size at 2 s, well after the backdrop
  // and top panel have settled.
  eng::TweenScale(nextBTN->gameObject(), 1, 0.5f).SetEase(eng::Easing::OutSine).SetDelay(1.5f);
}

// Only locks the button; the cover and the scene load are in RetryBTN.
void MenuManager::RestartSceneBTN() { ButtonOf(nextBTN->gameObject()).interactable = false; }

void MenuManager::FailMenuSeq() {
  eng::Image& backdrop = FailMenuGO->child(0).RequireComponent<eng::Image>();
  backdrop.SetAlpha(0);
  eng::TweenFade(backdrop, 0.9f, 0.25f);
  eng::TweenAnchoredPositionY(TopUI_Fail->RequireComponent<eng::RectNode>(), -250, 0.5f);
  // Ends slightly enlarged, at 1.125, 1.3 s after the call.
  eng::TweenScale(*retryBTN, 1.125f, 0.3f).SetEase(eng::Easing::OutSine).SetDelay(1.0f);
}

void MenuManager::RetryBTN() {
  // Locked first, so a second press cannot start another fade and load.
  ButtonOf(*retryBTN).interactable = false;
  BlackIMG->gameObject().SetActive(true);
  // Loading waits until the cover is opaque, which hides the change of scene. The callback
  // captures nothing, so it does not depend on this manager.
  eng::TweenFade(*BlackIMG, 1, 0.25f).OnComplete([] { eng::Engine::Current().LoadScene(kMainScene); });
}

// ---- coin feedback ----

void MenuManager::InstantiateDiamond(eng::Vec3 position, int Count) {
  // Each icon gets its own routine: a Count of 3 starts them at 0, 0.1 and 0.2 s, and a Count of 0
  // or less starts none.
  for (int i = 0; i < Count; ++i) StartRoutine(loopDelay(position, float(i) * 0.1f));
}

eng::Routine MenuManager::loopDelay(eng::Vec3 position, float delay) {
  co_await eng::WaitSeconds{delay};

  eng::GameObject& icon = scene().Instantiate(*DiamondUIPrefab, &gameObject());
  icon.SetLocalRotation(eng::kIdentity);
  auto& rect = icon.RequireComponent<eng::RectNode>();
  rect.anchoredPosition = AnchoredAt(rect, ScreenPointOf(position));
  icon.SetLocalScale(eng::Vec3(1 / 1.5f));

  // The counter's icon: the second child of the coin label's parent.
  eng::GameObject* counter = CoinTXT->gameObject().parent();
  if (!counter) throw eng::MissingObjectError("MenuManager: the coin label has no parent holding the coin icon");
  const eng::Rect target = counter->child(1).RequireComponent<eng::RectNode>().screenRect();

  eng::Ref<MenuManager> self(this);
  eng::Ref<eng::GameObject> iconRef(icon);
  eng::TweenScale(icon, 0.5f, 0.5f);
  eng::TweenAnchoredPosition(rect, AnchoredAt(rect, target.center()), 0.5f)
      .SetEase(eng::Easing::InCubic)
      .OnComplete([self, iconRef] {
        if (auto* o = iconRef.get()) o->scene().Destroy(*o);
        MenuManager* m = self.get();
        if (!m) return;
        LevelSystem& levels = *LevelSystem::Ins();
        levels.SetCoinShown(eng::SaturatingAdd(levels.Coin(), 1));
        eng::GameObject& label = m->CoinTXT->gameObject();
        eng::KillTweens(label);
        label.SetLocalScale(eng::Vec3(1));
        eng::Ref<eng::GameObject> labelRef(label);
        eng::PunchScale(label, eng::Vec3(0.1f), 0.3f, 10, 1).OnComplete([labelRef] {
          if (auto* o = labelRef.get()) o->SetLocalScale(eng::Vec3(1));
        });
      });
}

void MenuManager::MoneyPopUp(int money, eng::Ref<eng::GameObject> transformPoint, eng::Vec3 positionV3) {
  LevelSystem& levels = *LevelSystem::Ins();
  levels.SetCoinShown(eng::SaturatingAdd(levels.Coin(), money));

  const eng::Vec3 anchor = transformPoint ? transformPoint->position() : positionV3;
  eng::GameObject& popUp = scene().Instantiate(*MoneyPOP, &gameObject());
  popUp.SetLocalRotation(eng::kIdentity);
  auto& rect = popUp.RequireComponent<eng::RectNode>();
  rect.anchoredPosition = AnchoredAt(rect, ScreenPointOf(anchor));
  popUp.SetLocalScale(eng::Vec3(1));

  eng::TextLabel* label = popUp.GetComponentInChildren<eng::TextLabel>(true);
  if (!label) throw eng::MissingObjectError("MenuManager: the money pop-up has no text label");
  label->SetText(GetDolarIsareti() + std::to_string(money));
  eng::TweenFade(*label, 0, 0.15f).SetDelay(0.15f);

  auto& labelRect = label->gameObject().RequireComponent<eng::RectNode>();
  eng::Ref<eng::GameObject> popUpRef(popUp);
  eng::Ref<eng::RectNode> rectRef(rect);
  eng::TweenAnchoredPositionY(labelRect, 100, 0.3f)
      .SetRelative()
      .SetEase(eng::Easing::Linear)
      .OnUpdate([rectRef, transformPoint] {
        // The pop-up follows a moving object while it lives.
        auto* followed = transformPoint.get();
        auto* r = rectRef.get();
        if (followed && r) r->anchoredPosition = AnchoredAt(*r, ScreenPointOf(followed->position()));
      })
      .OnComplete([popUpRef] {
        if (auto* o = popUpRef.get()) o->scene().Destroy(*o);
      });
}
