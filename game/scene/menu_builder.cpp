#include "game/scene/menu_builder.h"

#include <string>

#include "engine/base/errors.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "game/ui/menu_manager.h"
#include "game/ui/fail_reason.h"
#include "game/ui/play_time.h"
#include "game/ui/save_notice.h"
#include "game/ui/scene_fade_in.h"
#include "game/ui/win_breakdown.h"
#include "game/ui/win_coin_count.h"
#include "game/ui/tier_unlock.h"
#include "game/ui/top_level_slider.h"
#include "game/ui/video_fail_screen.h"
#include "game/ui/game_texts.h"

namespace {

constexpr int kOverlayOrder = 10;  // above the heads-up canvas and everything on it
constexpr float kOffTop = 300;     // where the screens' top panels wait, above the top edge
const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kGold{1.0f, 0.85f, 0.3f, 1};
const eng::Color kDark{0.05f, 0.05f, 0.08f, 1};

template <class T>
eng::Ref<T> RefTo(T& t) {
  return eng::Ref<T>(t);
}

eng::RectNode& MakeRect(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                        eng::Vec2 position, eng::Vec2 size) {
  auto& o = scene.CreateObject(name, &parent);
  auto& rect = o.AddComponent<eng::RectNode>(position, size);
  rect.anchorMin = rect.anchorMax = anchor;
  return rect;
}

eng::GameObject& MakeFull(eng::Scene& scene, eng::GameObject& parent, const std::string& name) {
  auto& o = scene.CreateObject(name, &parent);
  o.AddComponent<eng::RectNode>().Stretch();
  return o;
}

// A screen's controls keep clear of notches and home bars; its backdrop still covers it all.
eng::GameObject& MakeSafe(eng::Scene& scene, eng::GameObject& parent) {
  auto& o = MakeFull(scene, parent, "SafeArea");
  o.RequireComponent<eng::RectNode>().safeArea = true;
  return o;
}

eng::TextLabel& MakeLabel(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                          eng::Vec2 position, eng::Vec2 size, float fontSize, std::string text = {}) {
  auto& rect = MakeRect(scene, parent, name, anchor, position, size);
  auto& label = rect.gameObject().AddComponent<eng::TextLabel>(std::move(text));
  label.fontSize = fontSize;
  return label;
}

// Pictures of the heads-up display never take a press: the board under them keeps its touches.
eng::Image& MakeImage(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size, eng::Color color, eng::TextureHandle sprite = {}) {
  auto& rect = MakeRect(scene, parent, name, anchor, position, size);
  auto& image = rect.gameObject().AddComponent<eng::Image>(color);
  image.sprite = std::move(sprite);
  image.raycastTarget = false;
  return image;
}

// A control: a background that takes the press, with its caption.
eng::GameObject& MakeControl(eng::Scene& scene, eng::GameObject& parent, const std::string& name, eng::Vec2 position,
                             eng::Vec2 size, eng::Color color, const std::string& caption) {
  auto& rect = MakeRect(scene, parent, name, {0.5f, 0.5f}, position, size);
  rect.gameObject().AddComponent<eng::Image>(color).sprite = "Button_Face";  // the board's controls' rounded face
  rect.gameObject().AddComponent<eng::Button>();
  MakeLabel(scene, rect.gameObject(), "Caption", {0.5f, 0.5f}, {0, 6}, size, 44, caption);
  return rect.gameObject();
}

// A full-screen backdrop that swallows presses, so nothing under an open screen answers.
eng::Image& MakeBackdrop(eng::Scene& scene, eng::GameObject& parent, eng::Color color) {
  auto& o = MakeFull(scene, parent, "Backdrop");
  return o.AddComponent<eng::Image>(color);
}

// The save store's messages: a dark strip near the top of the overlay, built last so it reads
// even over the black cover of a scene reload; it takes no presses.
void BuildSaveNotice(eng::Scene& scene, eng::GameObject& overlay) {
  auto& holder = MakeFull(scene, overlay, "SaveNotice");
  auto& notice = holder.AddComponent<SaveNotice>();
  eng::Image& strip = MakeImage(scene, holder, "Panel", {0.5f, 1}, {0, -200}, {680, 120}, eng::Color{0.05f, 0.05f, 0.08f, 0.85f});
  eng::TextLabel& text = MakeLabel(scene, strip.gameObject(), "Message", {0.5f, 0.5f}, {0, 0}, {660, 110}, 28);
  strip.gameObject().SetActive(false);
  notice.panel = eng::Ref<eng::GameObject>(strip.gameObject());
  notice.message = RefTo(text);
}

// ---- the heads-up display ----

void BuildCoinCounter(eng::Scene& scene, eng::GameObject& hud, MenuManager& menus) {
  auto& panel = MakeRect(scene, hud, "CoinPanel", {1, 1}, {-120, -75}, {200, 70}).gameObject();
  // Children in this order: the flying coins head for the second one, the coin icon.
  // The plain balance that every coin change writes; transparent, but active, so that its
  // re-layout (and with it the reformatting) happens.
  auto& plain = MakeLabel(scene, panel, "CoinTXT", {0.5f, 0.5f}, {25, 0}, {140, 60}, 38);
  plain.color.a = 0;
  MakeImage(scene, panel, "CoinIcon", {0.5f, 0.5f}, {-70, 0}, {48, 48}, kWhite, "Icon_Coin");
  auto& shown = MakeLabel(scene, panel, "CoinTXTyeni", {0.5f, 0.5f}, {25, 0}, {140, 60}, 38);
  shown.color = kGold;
  panel.AddComponent<eng::Image>(eng::Color{0, 0, 0, 0.35f}).raycastTarget = false;  // the counter's back
  menus.CoinTXT = RefTo(plain);
  menus.CoinTXTyeni = RefTo(shown);
}

void BuildProgressBar(eng::Scene& scene, eng::GameObject& hud) {
  constexpr int kIcons = 5;
  constexpr float kSpacing = 68;
  // Between the settings button and the market control; the icons sit on a soft back.
  auto& root = MakeRect(scene, hud, "TopLevelSlider", {0.5f, 1}, {0, -170}, {kSpacing * kIcons + 10, 70}).gameObject();
  root.AddComponent<eng::Image>(eng::Color{0, 0, 0, 0.25f}).raycastTarget = false;
  auto& bar = root.AddComponent<TopLevelSlider>();

  auto& track = MakeRect(scene, root, "Slider", {0.5f, 0.5f}, {0, 0}, {kSpacing * (kIcons - 1), 14});
  track.gameObject().AddComponent<eng::Image>(eng::Color{0, 0, 0, 0.35f}).raycastTarget = false;
  auto& fill = MakeImage(scene, track.gameObject(), "Fill", {0.5f, 0.5f}, {0, 0}, {kSpacing * (kIcons - 1), 14},
                         kGold);
  fill.fillMethod = eng::FillMethod::Horizontal;
  fill.SetFillAmount(0);
  auto& slider = track.gameObject().AddComponent<eng::Slider>();
  slider.interactable = false;  // it shows progress; nobody drags it
  eng::Ref<eng::Image> fillRef(fill);
  slider.onValueChanged.AddListener([fillRef](float v) {
    if (auto* f = fillRef.get()) f->SetFillAmount(v);
  });
  bar.slider = RefTo(slider);

  for (int i = 0; i < kIcons; ++i) {
    const float x = (float(i) - float(kIcons - 1) / 2) * kSpacing;
    auto& icon = MakeImage(scene, root, "LevelIcon" + std::to_string(i), {0.5f, 0.5f}, {x, 0}, {56, 56}, kWhite,
                           "Icon_Level");
    // child 0: the number; child 1: the boss marker, shown only on boss levels.
    auto& number = MakeLabel(scene, icon.gameObject(), "LevelTXT", {0.5f, 0.5f}, {0, 0}, {56, 56}, 28);
    number.color = kDark;
    MakeImage(scene, icon.gameObject(), "BossMarker", {0.5f, 0.5f}, {0, 34}, {36, 36}, kWhite, "Icon_Skull")
        .gameObject()
        .SetActive(false);
    bar.LevelIcons.push_back(RefTo(icon));
    bar.LevelTXTs.push_back(RefTo(number));
  }
  bar.currentLevelIMG = "Icon_LevelCurrent";
  bar.hardLevelIMG = "Icon_LevelHard";
  bar.bossLevelIMG = "Icon_LevelBoss";
}

void BuildGoalPanel(eng::Scene& scene, eng::GameObject& hud, MenuManager& menus) {
  auto& panel = MakeRect(scene, hud, "LevelGoal", {0.5f, 1}, {0, -255}, {200, 80}).gameObject();
  panel.AddComponent<eng::Image>(eng::Color{0, 0, 0, 0.35f}).raycastTarget = false;
  menus.levelGoalIcon = RefTo(MakeImage(scene, panel, "GoalIcon", {0.5f, 0.5f}, {-40, 0}, {64, 64}, kWhite));
  menus.levelGoalCount = RefTo(MakeLabel(scene, panel, "GoalCount", {0.5f, 0.5f}, {40, 0}, {80, 64}, 44));
  menus.chestSprite = "Icon_Chest";
  menus.swordSprite = "Icon_Sword";
  panel.SetActive(false);  // opened by the level's start-up
  menus.levelGoalOBJ = RefTo(panel);
}

eng::GameObject& BuildInGameMenu(eng::Scene& scene, eng::GameObject& heads, MenuManager& menus) {
  auto& hud = MakeFull(scene, heads, "InGameMenu");
  // The top row: settings at the left edge, the level in the middle, the coins at the right.
  menus.LevelNoTXT = RefTo(MakeLabel(scene, hud, "LevelNoTXT", {0.5f, 1}, {0, -75}, {250, 70}, 44));
  BuildCoinCounter(scene, hud, menus);
  BuildProgressBar(scene, hud);
  BuildGoalPanel(scene, hud, menus);
  // The start hint (the first-run guide's words), until the first Drop: under the progress bar,
  // where the goal panel of a hard or boss level would be (the guide gives way to it), above the
  // board however many rows it has, and clear of the settings' toggles.
  auto& hint = MakeLabel(scene, hud, "StartHint", {0.5f, 1}, {0, -250}, {430, 60}, 40, GameText(TextId::StartHint));
  menus.TutorialGO = RefTo(hint.gameObject());

  // Why a drop failed, how close it came and what it paid, on a dark panel over the board's
  // middle (readable over the sky, wood and gold alike); it fades away by itself.
  auto& reason = MakeRect(scene, hud, "FailReason", {0.5f, 0.5f}, {0, 120}, {640, 250}).gameObject();
  auto& why = reason.AddComponent<FailReason>();
  auto& message = MakeFull(scene, reason, "FailMessage");
  why.message = RefTo(message.AddComponent<eng::GroupFader>(0.0f));
  message.RequireComponent<eng::GroupFader>().blocksRaycasts = false;
  auto& panel = MakeImage(scene, message, "Panel", {0.5f, 0.5f}, {0, 0}, {640, 250}, {0.08f, 0.06f, 0.1f, 0.9f});
  panel.sprite = "Button_Face";
  auto& text = MakeLabel(scene, message, "FailText", {0.5f, 0.5f}, {0, 55}, {600, 120}, 44);
  text.color = {1.0f, 0.72f, 0.62f, 1};
  why.label = RefTo(text);
  why.progress = RefTo(MakeLabel(scene, message, "FailProgress", {0.5f, 0.5f}, {0, -35}, {600, 44}, 32));
  auto& paid = MakeLabel(scene, message, "FailPaid", {0.5f, 0.5f}, {0, -85}, {600, 44}, 32);
  paid.color = kGold;
  why.paid = RefTo(paid);
  message.SetActive(false);

  menus.InGameMenuGO = RefTo(hud);
  return hud;
}

// ---- the overlay ----

void BuildBanners(eng::Scene& scene, eng::GameObject& overlay, MenuManager& menus) {
  auto& safe = MakeSafe(scene, overlay);
  struct Banner {
    const char* name;
    std::string title;
    eng::Color color;
  };
  // Index 0 for hard levels, index 1 for boss levels.
  for (const Banner& b : {Banner{"HardLevelBanner", GameText(TextId::HardLevelBanner), {0.95f, 0.55f, 0.2f, 0.9f}},
                          Banner{"BossLevelBanner", GameText(TextId::BossLevelBanner), {0.85f, 0.15f, 0.2f, 0.9f}}}) {
    // A stripe across the screen, over the board and clear of the start hint above it.
    auto& root = MakeRect(scene, safe, b.name, {0.5f, 0.5f}, {0, -50}, {0, 200});
    root.anchorMin.x = 0;
    root.anchorMax.x = 1;
    auto& fader = root.gameObject().AddComponent<eng::GroupFader>(0.0f);
    fader.blocksRaycasts = false;  // a banner is only shown: the board keeps its touches
    auto& stripe = MakeImage(scene, root.gameObject(), "Stripe", {0.5f, 0.5f}, {0, 0}, {0, 200}, b.color);
    stripe.gameObject().RequireComponent<eng::RectNode>().Stretch();
    auto& title = MakeLabel(scene, root.gameObject(), "Title", {0.5f, 0.5f}, {0, 0}, {680, 160}, 72, b.title);
    title.gameObject().SetLocalScale(eng::Vec3(0));
    root.gameObject().SetActive(false);
    menus.OnboardCanvases.push_back(RefTo(fader));
    menus.onboardTitles.push_back(RefTo(title.gameObject()));
  }
}

// The first time a tier of scraper is made: its picture on turning rays, the words and its
// level, over the board's middle; it takes no presses and goes by itself.
void BuildTierUnlock(eng::Scene& scene, eng::GameObject& overlay) {
  auto& holder = MakeFull(scene, overlay, "TierUnlock");
  auto& unlock = holder.AddComponent<TierUnlock>();
  auto& safe = MakeSafe(scene, holder);
  auto& panel = MakeFull(scene, safe, "UnlockPanel");
  auto& fader = panel.AddComponent<eng::GroupFader>(0.0f);
  fader.blocksRaycasts = false;
  // Between the boss's bar and the upgrades at every screen shape, over the board's middle.
  auto& card = MakeRect(scene, panel, "UnlockCard", {0.5f, 0.5f}, {0, 20}, {460, 460}).gameObject();
  auto& back = card.AddComponent<eng::Image>(eng::Color{0.06f, 0.05f, 0.10f, 0.72f});  // the words read over any block
  back.sprite = "Button_Face";
  back.raycastTarget = false;
  auto& rays = MakeImage(scene, card, "Rays", {0.5f, 0.5f}, {0, 50}, {360, 360}, {1, 1, 1, 0.65f}, "Icon_Rays");
  auto& picture = MakeImage(scene, card, "Picture", {0.5f, 0.5f}, {0, 50}, {180, 180}, kWhite);
  auto& words = MakeLabel(scene, card, "Words", {0.5f, 0.5f}, {0, -140}, {420, 70}, 60, TierUnlock::Words());
  words.color = kGold;
  words.shrinkToFit = true;
  MakeLabel(scene, card, "Level", {0.5f, 0.5f}, {0, -192}, {420, 46}, 38);
  panel.SetActive(false);
  unlock.panel = RefTo(fader);
  unlock.card = RefTo(card);
  unlock.rays = RefTo(rays.gameObject());
  unlock.picture = RefTo(picture);
  unlock.level = RefTo(card.Find("Level")->RequireComponent<eng::TextLabel>());
}

eng::GameObject& BuildRewardLine(eng::Scene& scene, eng::GameObject& panel, const char* name, float y,
                                 eng::TextureHandle icon, eng::Ref<eng::TextLabel>& count, eng::Image** iconOut = nullptr) {
  auto& line = MakeRect(scene, panel, name, {0.5f, 0.5f}, {0, y}, {360, 90}).gameObject();
  auto& image = MakeImage(scene, line, "Icon", {0.5f, 0.5f}, {-80, 0}, {80, 80}, kWhite, std::move(icon));
  auto& label = MakeLabel(scene, line, "Count", {0.5f, 0.5f}, {60, 0}, {180, 80}, 48);
  label.color = kGold;
  count = RefTo(label);
  if (iconOut) *iconOut = &image;
  line.SetActive(false);  // shown by the rewards of the win
  return line;
}

void BuildWinScreen(eng::Scene& scene, eng::GameObject& overlay, MenuManager& menus) {
  auto& screen = MakeFull(scene, overlay, "EndGameMenu");
  MakeBackdrop(scene, screen, {0, 0, 0, 0});  // child 0: faded in by the entrance
  auto& safe = MakeSafe(scene, screen);

  auto& top = MakeRect(scene, safe, "TopUI", {0.5f, 1}, {0, kOffTop}, {640, 260});
  menus.levelCompletedTXT = RefTo(MakeLabel(scene, top.gameObject(), "LevelCompletedTXT", {0.5f, 0.5f}, {0, 0},
                                            {640, 240}, 64));
  menus.TopUI = RefTo(top);

  auto& rewards = MakeRect(scene, safe, "Rewards", {0.5f, 0.5f}, {0, 40}, {400, 300}).gameObject();
  menus.rewardCoin = RefTo(BuildRewardLine(scene, rewards, "RewardCoin", 100, "Icon_Coin", menus.rewardCoinCount));
  menus.rewardGift = RefTo(BuildRewardLine(scene, rewards, "RewardGift", 0, "Icon_Gift", menus.rewardGiftCount));
  eng::Image* scraperIcon = nullptr;
  menus.rewardScraper =
      RefTo(BuildRewardLine(scene, rewards, "RewardScraper", -100, {}, menus.rewardScraperCount, &scraperIcon));
  menus.rewardScraperIcon = RefTo(*scraperIcon);

  // The screen's own coin counter, where the HUD's is (the HUD hides with the win).
  auto& coins = MakeRect(scene, safe, "WinCoinPanel", {1, 1}, {-120, -75}, {200, 70}).gameObject();
  coins.AddComponent<eng::Image>(eng::Color{0, 0, 0, 0.35f}).raycastTarget = false;
  auto& coinIcon = MakeImage(scene, coins, "CoinIcon", {0.5f, 0.5f}, {-70, 0}, {48, 48}, kWhite, "Icon_Coin");
  auto& coinCount = MakeLabel(scene, coins, "Coins", {0.5f, 0.5f}, {25, 0}, {140, 60}, 38);
  coinCount.color = kGold;
  auto& count = screen.AddComponent<WinCoinCount>();
  count.rewardLine = menus.rewardCoin;
  count.rewardCount = menus.rewardCoinCount;
  count.rewardIcon = RefTo(menus.rewardCoin->child(0));
  count.counter = RefTo(coinCount);
  count.counterIcon = RefTo(coinIcon.gameObject());
  count.flyParent = RefTo(overlay);

  auto& next =
      MakeControl(scene, safe, "Next", {0, -360}, {300, 120}, {0.30f, 0.70f, 0.35f, 1}, GameText(TextId::WinNext));
  next.SetLocalScale(eng::Vec3(0));  // grows in with the entrance
  menus.nextBTN = RefTo(next.RequireComponent<eng::RectNode>());
  // What the level paid, line by line, between the rewards and Next.
  auto& breakdown = screen.AddComponent<WinBreakdown>();
  for (int i = 0; i < 3; ++i) {
    auto& line = MakeLabel(scene, safe, "Breakdown" + std::to_string(i), {0.5f, 0.5f}, {0, -140.0f - 50.0f * float(i)},
                           {520, 46}, 38);
    line.gameObject().SetActive(false);
    breakdown.lines.push_back(RefTo(line));
  }
  breakdown.next = RefTo(next);
  // No other control reloads after a win: the next one takes the retry's fade and reload.
  eng::Ref<MenuManager> ref(menus);
  next.RequireComponent<eng::Button>().AddListener([ref] {
    ref->RestartSceneBTN();
    ref->RetryBTN();
  });
  screen.SetActive(false);
  menus.EndGameMenuGO = RefTo(screen);
}

void BuildFailScreen(eng::Scene& scene, eng::GameObject& overlay, MenuManager& menus) {
  auto& screen = MakeFull(scene, overlay, "FailMenu");
  MakeBackdrop(scene, screen, {0, 0, 0, 0});  // child 0
  auto& safe = MakeSafe(scene, screen);

  auto& top = MakeRect(scene, safe, "TopUI_Fail", {0.5f, 1}, {0, kOffTop}, {640, 240});
  MakeLabel(scene, top.gameObject(), "Title", {0.5f, 0.5f}, {0, 0}, {640, 220}, 64, GameText(TextId::LevelFailed));
  menus.TopUI_Fail = RefTo(top.gameObject());

  auto& retry =
      MakeControl(scene, safe, "Retry", {0, -300}, {300, 120}, {0.95f, 0.55f, 0.20f, 1}, GameText(TextId::Retry));
  retry.SetLocalScale(eng::Vec3(0));
  eng::Ref<MenuManager> ref(menus);
  retry.RequireComponent<eng::Button>().AddListener([ref] { ref->RetryBTN(); });
  menus.retryBTN = RefTo(retry);
  screen.SetActive(false);
  menus.FailMenuGO = RefTo(screen);
}

void BuildVideoFailScreen(eng::Scene& scene, eng::GameObject& overlay, MenuManager& menus) {
  auto& root = MakeFull(scene, overlay, "VideoFailScreen");
  auto& fail = root.AddComponent<VideoFailScreen>();
  auto& screen = MakeFull(scene, root, "Screen");  // child 0: shown when it opens
  fail.BlackImage = RefTo(MakeBackdrop(scene, screen, {0, 0, 0, 0.8f}));
  auto& safe = MakeSafe(scene, screen);
  fail.FailTextTrns = RefTo(
      MakeLabel(scene, safe, "FailText", {0.5f, 0.5f}, {0, 120}, {640, 200}, 64, GameText(TextId::OutOfScrapers))
          .gameObject());
  auto& restart =
      MakeControl(scene, safe, "Restart", {0, -200}, {300, 120}, {0.95f, 0.55f, 0.20f, 1}, GameText(TextId::Restart));
  eng::Ref<MenuManager> ref(menus);
  restart.RequireComponent<eng::Button>().AddListener([ref] { ref->RetryBTN(); });
  fail.ResButton = RefTo(restart);
  screen.SetActive(false);
}

void BuildTemplates(eng::Scene& scene, eng::GameObject& overlay, MenuManager& menus) {
  // Active roots under a holder that never wakes.
  auto& holder = MakeFull(scene, overlay, "MenuTemplates");
  holder.SetActive(false);

  auto& popUp = MakeRect(scene, holder, "MoneyPopUp", {0, 0}, {0, 0}, {220, 70}).gameObject();
  MakeLabel(scene, popUp, "Amount", {0.5f, 0.5f}, {0, 0}, {220, 70}, 44).color = kGold;
  menus.MoneyPOP = RefTo(popUp);

  auto& diamond = MakeImage(scene, holder, "DiamondUI", {0, 0}, {0, 0}, {72, 72}, kWhite, "Icon_Coin");
  menus.DiamondUIPrefab = RefTo(diamond.gameObject());
}

}  // namespace

void BuildMenus(eng::Scene& scene, eng::GameObject& heads, MenuManager& menus, bool comesFromReload) {
  // The board's main menu: faded by Drop and by the return after a failed drop.
  eng::GameObject* mainMenu = scene.FindByName("MainMenu");
  if (!mainMenu) throw eng::MissingObjectError("the menus need the board's main menu \"MainMenu\"");
  menus.mainMenuCanvasGroup = RefTo(mainMenu->AddComponent<eng::GroupFader>());
  // The upgrade panel and the market belong to the building phase: they fade with the main menu
  // at Drop, come back with it after a failed drop, and stay away through the win.
  for (const char* name : {"UpgradePanel", "MarketManager"})
    if (eng::GameObject* o = scene.FindByName(name)) o->SetParent(mainMenu, false);
  if (!menus.dropBTN) throw eng::MissingObjectError("the menus need the board's Drop control");
  eng::Ref<MenuManager> ref(menus);
  menus.dropBTN->RequireComponent<eng::Button>().AddListener([ref] { ref->DropBTN(); });

  BuildInGameMenu(scene, heads, menus);

  // The menus' own object is the overlay: what it spawns (pop-ups, flying coins) lands on it.
  eng::GameObject& overlay = menus.gameObject();
  auto& overlayCanvas = overlay.AddComponent<eng::Canvas>();
  overlayCanvas.sortingOrder = kOverlayOrder;
  overlayCanvas.scaleMode = eng::Canvas::ScaleMode::Fit;
  overlay.AddComponent<eng::RectNode>().Stretch();
  BuildBanners(scene, overlay, menus);
  BuildTierUnlock(scene, overlay);
  BuildWinScreen(scene, overlay, menus);
  BuildFailScreen(scene, overlay, menus);
  BuildVideoFailScreen(scene, overlay, menus);
  BuildTemplates(scene, overlay, menus);
  if (WinCoinCount* count = menus.EndGameMenuGO->GetComponent<WinCoinCount>()) count->coinTemplate = menus.DiamondUIPrefab;
  // Last, so it covers everything while the scene reloads.
  auto& black = MakeFull(scene, overlay, "BlackIMG");
  auto& cover = black.AddComponent<eng::Image>(eng::Color{0, 0, 0, 0});
  black.SetActive(false);
  menus.BlackIMG = RefTo(cover);
  if (comesFromReload) overlay.AddComponent<SceneFadeIn>().cover = RefTo(cover);

  scene.CreateObject("PlayTime").AddComponent<PlayTime>();
  BuildSaveNotice(scene, overlay);
}
