#pragma once
// The first-run guide: one instruction at a time, in words (the start hint) and a pointing hand.
// While the board holds fewer than two scrapers the hand presses Buy ("TAP BUY!"); from two on
// it slides from the board's first scraper to its second, presses, and slides back, over and
// over (1.4 s a loop, "DRAG TO MERGE!"), and the Drop control stays hidden. The first merge ends
// the guide for good: Drop is shown, "Tutorial" is saved false, and the hand presses Drop
// ("TAP DROP!") until the drop starts. A launch after the guide has ended shows no hint.
// While the guide needs one control, the upgrade panel and the market dim a little. While the guide is active the trash does not sell and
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
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/text_label.h"
#include "game/ui/game_texts.h"

class TutorialManager : public eng::MonoSingleton<TutorialManager> {
 public:
  static constexpr const char* kSaveKey = "Tutorial";
  static constexpr float kPressedScale = 0.85f;
  static constexpr float kLoopSeconds = 1.4f;
  static constexpr float kDimmedAlpha = 0.6f;

  eng::Ref<eng::GameObject> hand;  // the guide's hand, a screen-space picture
  eng::Ref<eng::TextLabel> words;  // the start hint: what to do now
  std::vector<eng::Ref<eng::GroupFader>> dimmed;  // controls the guide does not need
  std::vector<eng::Ref<eng::GameObject>> panels;  // while one is open (the market) the hand waits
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
  // What the guide asks for now: "buy", "merge", "drop", or "" once it has been followed.
  std::string step() const;

  void Awake() override;   // reads "Tutorial"; an active guide hides Drop
  void Start() override;   // a restart with exactly two scrapers shows the hand at once
  void Update() override;  // keeps point1 and point2 on the scrapers, and a way forward open
  void LateUpdate() override;  // the words give way to the level's goal panel

  // True while an active guide keeps the first coins for scrapers (upgrades and market wait).
  static bool HoldsPurchases();

 private:
  bool RefreshPoints();  // false when the board holds fewer than two scrapers
  void KeepAWayForward();
  void PlaceHand(eng::Vec2 screen);
  void MoveHand(eng::Vec2 screen, float duration);
  void TakeRestingScale();
  // The hand presses a control's centre over and over; nothing when it already does.
  void PressOn(const eng::GameObject* control, const char* stepName);
  void ShowStep(TextId words, bool dim);
  void EndHint();
  bool HideHandForPanels();
  void KeepOffTheGoal();  // true while a panel is open: the hand is hidden

  bool defaScaleTaken_ = false;
  bool dropStep_ = false;        // merged; the hand waits on Drop
  std::string pressing_;         // the step whose control the hand presses, "" when sliding or hidden
};
