#pragma once
// MenuManager: the one manager of the screen-space menus. It owns the heads-up display (level
// label, coin labels, level goal panel), the main menu's Drop control, the onboarding banners of
// hard and boss levels, the reward panel and win screen, the fail screen, the black cover of the
// scene reload, and two kinds of coin feedback: "$" pop-ups and coin icons flying to the counter.
// It also starts the publisher's analytics. The only game state it changes is the coin balance
// (rewards, flying coins, pop-ups) and the time scale when the analytics become ready.
//
// Coin labels: every coin change writes the plain balance to CoinTXT (for example 1234). The
// text-changed notification brings it here: CoinTXT becomes "$" + KMBHesapla (for example
// "$1.23K"), CoinTXTyeni the same without the "$", and CoinTXTyeni punches. A text that is not
// a plain 32-bit integer (a reformatted one included) is left as it is.
//
// Every reference is set by the scene builder (game/scene/menu_builder.h).
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/time/routine.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text_label.h"
#include "game/core/level_properties.h"

class MenuManager : public eng::MonoSingleton<MenuManager> {
 public:
  eng::Ref<eng::GameObject> dropBTN;                       // the Drop control
  eng::Ref<eng::GameObject> levelGoalOBJ;                  // the level goal panel
  eng::Ref<eng::GroupFader> mainMenuCanvasGroup;           // the main menu's controls
  eng::TextureHandle chestSprite;                          // goal icon of hard and normal levels
  eng::TextureHandle swordSprite;                          // goal icon of boss levels
  std::vector<eng::Ref<eng::GroupFader>> OnboardCanvases;  // banners: 0 for hard levels, 1 for boss levels
  std::vector<eng::Ref<eng::GameObject>> onboardTitles;    // each banner's title, same index
  eng::Ref<eng::TextLabel> LevelNoTXT;                     // "LEVEL " and the level number, written by LevelSystem
  eng::Ref<eng::TextLabel> CoinTXT;                        // the plain balance, written by every coin change
  eng::Ref<eng::TextLabel> CoinTXTyeni;                    // the visible amount: the abbreviation without "$"
  eng::Ref<eng::TextLabel> levelCompletedTXT;              // title of the win screen
  eng::Ref<eng::TextLabel> levelGoalCount;                 // chests the level needs
  eng::Ref<eng::GameObject> InGameMenuGO;                  // hidden when the win or fail screen opens
  eng::Ref<eng::GameObject> EndGameMenuGO;                 // the win screen; child 0 holds its backdrop image
  eng::Ref<eng::GameObject> FailMenuGO;                    // the fail screen; child 0 holds its backdrop image
  eng::Ref<eng::GameObject> MoneyPOP;                      // template of the "$" pop-up (a label among its descendants)
  eng::Ref<eng::GameObject> TutorialGO;                    // the start hint, shown until the first Drop
  eng::Ref<eng::GameObject> DiamondUIPrefab;               // template of a flying coin icon
  eng::Ref<eng::Image> BlackIMG;                           // full-screen black cover of the reload
  eng::Ref<eng::Image> levelGoalIcon;                      // the goal panel's icon
  eng::Ref<eng::RectNode> TopUI;                           // top panel of the win screen
  eng::Ref<eng::RectNode> nextBTN;                         // the win screen's next control (carries a button)
  eng::Ref<eng::GameObject> rewardScraper;                 // reward line: scrapers won from chests
  eng::Ref<eng::GameObject> rewardGift;                    // reward line: gift boxes won from chests
  eng::Ref<eng::GameObject> rewardCoin;                    // reward line: coins won from chests
  eng::Ref<eng::TextLabel> rewardScraperCount;
  eng::Ref<eng::TextLabel> rewardGiftCount;
  eng::Ref<eng::TextLabel> rewardCoinCount;
  eng::Ref<eng::Image> rewardScraperIcon;
  eng::Ref<eng::GameObject> TopUI_Fail;                    // top panel of the fail screen (carries a screen node)
  eng::Ref<eng::GameObject> retryBTN;                      // the fail screen's retry control (carries a button)
  std::vector<eng::Ref<eng::GameObject>> menuPanels;       // menus (market, settings): open while active

  // --- start-up ---
  // The publisher's SDK is ready: the game runs at full speed from now on.
  void OnTarvelReady();

  // --- the main menu ---
  // The Drop control: ignored during a drop; otherwise punches the control, fades the main menu
  // out and starts the level (StartGameBTN).
  void DropBTN();
  // A level-started event when the analytics are ready (skipped, not queued, otherwise); the
  // start hint fades away (0.3 s) and is hidden.
  void StartGameBTN();
  void DropButtonOpen();   // shows the object of dropBTN
  void DropButtonClose();  // hides it
  // The main menu fades back in (0.2 s, in-cubic) after `delay` seconds.
  void ReOpenButtons(float delay = 0);

  // --- coin labels ---
  void OnCoinUpdate(eng::TextLabel& obj);
  // The coin amount as shown: below 1000 (negatives too) the digits themselves; then truncated,
  // never rounded, with trailing zeros kept: 1.23K (two decimals), 123.456M, 2.147B (three).
  static std::string KMBHesapla(int num);
  static std::string GetDolarIsareti() { return "$"; }

  // --- level start ---
  // Boss: the sword and no count; Hard: the chest and LevelProperties.chestGoal; Normal: the
  // same as Hard, but the panel stays hidden. Other values only show the panel.
  void OpenLevelGoal(LevelProperties::LevelType levelType);
  // Plays onboarding banner `index` (it and its title in, a moment on screen, out: 1.2 s in all,
  // short, since it lies over the board while the player plans) and opens the goal panel as it
  // goes out (kBannerGoal after the call). An index past the banners or titles is an
  // eng::IndexError.
  void LevelOnboardUI(int index);
  static constexpr float kBannerFade = 0.2f, kBannerTitle = 0.3f, kBannerHold = 0.4f, kBannerOut = 0.3f;
  static constexpr float kBannerGoal = kBannerFade + kBannerTitle + kBannerHold;  // 0.9 s
  static constexpr float kBannerEnd = kBannerGoal + kBannerOut;                 // 1.2 s
  // A menu of menuPanels is open. While one is, no banner shows: opening a menu ends the banner
  // at once (the goal panel still opens at its time).
  bool AMenuIsOpen() const;
  void EndBanners();
  // One menu at a time: the menus of menuPanels other than `keep` close (are hidden).
  void CloseMenusExcept(const eng::GameObject& keep);

  // --- win and fail ---
  // Shows the reward lines of the counts above 0 and pays coinCount. The scraper line shows the
  // buy button's picture of scraperLevel.
  void GiveChestRewards(int coinCount = 0, int giftCount = 0, int scraperCount = 0, int scraperLevel = 0);
  void EndGameMenuSeq();   // the win screen's entrance
  void RestartSceneBTN();  // the next control answers one press only
  void FailMenuSeq();      // the fail screen's entrance
  // The black cover fades in and "MainScene" is loaded: the next level after a win, the same
  // level otherwise.
  void RetryBTN();

  // --- coin feedback ---
  // `Count` coin icons fly from a world point to the coin counter, 0.1 s apart; each pays one coin
  // when it arrives.
  void InstantiateDiamond(eng::Vec3 position, int Count);
  eng::Routine loopDelay(eng::Vec3 position, float delay);
  // Pays `money` and shows "$" + money rising from `transformPoint` (followed while it lives),
  // or from `positionV3` when there is none.
  void MoneyPopUp(int money, eng::Ref<eng::GameObject> transformPoint, eng::Vec3 positionV3);

  void Awake() override;  // starts the analytics
  void Start() override;  // the win title, and the coin labels' subscription
  void LateUpdate() override;  // a banner gives way to an open menu
};
