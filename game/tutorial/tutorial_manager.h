#pragma once
// The first-run guide. Until the player's first merge, a pointing hand slides from the board's
// first scraper to its second, presses, and slides back, over and over (1.4 s a loop), and the
// Drop control stays hidden. The first merge ends the guide for good: the hand hides, Drop is
// shown and "Tutorial" is saved false. While the guide is active the trash does not sell and
// the upgrade panel and the market sell nothing, so the first coins go on scrapers; and when the
// board offers no merge and no scraper can be bought, Drop is shown all the same: the player
// always has a way forward.
//
// Saved state: "Tutorial", read as a tamper-evident boolean with default true: absent or 1 runs
// the guide, any other stored number (the sequencer's step numbers, -1) reads as finished.
//
// The board's first and second scrapers are the first two live entries of
// GridController.scrapers. The hand is a screen-space node with an eng::RectNode, laid out
// hidden; its anchored position is driven so that its pivot sits on a scraper's screen point.
//
// A purchase while the hand already loops restarts the loop from the first scraper: the running
// loop is stopped first, and the hand's resting scale is the one taken when the guide first
// started in this scene (a loop stopped or restarted mid-press would otherwise make the pressed
// scale the new resting one, and the hand would shrink with every purchase).
#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"

class TutorialManager : public eng::MonoSingleton<TutorialManager> {
 public:
  static constexpr const char* kSaveKey = "Tutorial";
  static constexpr float kPressedScale = 0.85f;
  static constexpr float kLoopSeconds = 1.4f;

  eng::Ref<eng::GameObject> hand;  // the guide's hand, a screen-space picture
  bool isActive = false;           // the guide is running
  eng::Vec3 defaScale{1, 1, 1};    // the hand's resting scale
  eng::Vec2 point1{0, 0};          // screen point of the board's first scraper
  eng::Vec2 point2{0, 0};          // screen point of the board's second scraper

  // A purchase was made (the buy button, after placing the scraper; and start-up). Starts the
  // hand's loop when the guide is active and the board holds at least two scrapers.
  void BuyButtonClicked();
  // Any merge: ends an active guide for good.
  void Merged();
  // One leg of the loop: true slides to the second scraper and presses, false slides back to the
  // first and releases; each leg lasts 0.7 s and starts the other when it ends. A leg does not
  // start once the guide has ended or fewer than two scrapers are left.
  void MoveAndScaleHand(bool toScraper1);

  bool handVisible() const;

  void Awake() override;   // reads "Tutorial"; an active guide hides Drop
  void Start() override;   // a restart with exactly two scrapers shows the hand at once
  void Update() override;  // keeps point1 and point2 on the scrapers, and a way forward open

  // True while an active guide keeps the first coins for scrapers (upgrades and market wait).
  static bool HoldsPurchases();

 private:
  bool RefreshPoints();  // false when the board holds fewer than two scrapers
  void KeepAWayForward();
  void PlaceHand(eng::Vec2 screen);
  void MoveHand(eng::Vec2 screen, float duration);

  bool defaScaleTaken_ = false;
};
