#pragma once
// A chest on a chest block. Reaching it plays its fake-open ("Fake"); when the level is won the
// level flow opens it: it rolls a coin reward and, by chance, a free scraper or a gift box, and
// plays "Open". A scraper or box is counted in GameManager's chest totals only when it gets a
// cell: it is recorded (and saved) on the first free board cell at the opening, hidden, and pops
// in at the chest's unbox point 0.7 s later, where it stays; the next level's board shows it in
// place. So the win screen counts exactly what the board receives: with one free cell and two
// such chests, the second pays its coins only.
#include "engine/render/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

class Grid;

class Chest : public eng::Component {
 public:
  eng::Ref<eng::Animator> animator;          // triggers "Idle", "Fake", "Open"
  eng::Ref<eng::GameObject> unboxPoint;      // where a delivered scraper or gift box is shown
  eng::Ref<eng::GameObject> particleCoin;    // coin burst, switched on at the delivery
  // Template of a board gift box; when unset the board's own gift template is used.
  eng::Ref<eng::GameObject> prefabGift;
  eng::Ref<eng::GameObject> unboxingEffect;  // switched on when a scraper or gift comes out
  int GAINminimun = 50;                      // smallest coin reward
  int GAINmaximum = 150;                     // largest coin reward (inclusive)
  float giftIhtimali = 0.2f;                 // probability of a gift box
  float scraperIhtimali = 0.2f;              // probability of a free scraper
  int gain = 0;                              // the coins of the last roll
  int scraperLevel = 0;                      // level of a rewarded scraper; the level flow sets it
  bool isGift = false;                       // the last roll gave a gift box
  bool isScraper = false;                    // the last roll gave a scraper

  static constexpr float kDeliveryDelay = 0.7f;   // seconds from Open() to the delivery
  static constexpr float kScraperScale = 0.65f;   // a delivered scraper's scale at the unbox point
  static constexpr float kGiftScale = 0.6f;       // a delivered gift box's scale
  static constexpr float kPopInSeconds = 0.4f;    // the delivered object's pop-in (out-back)
  static constexpr const char* kHaptic = "ChestOpen";

  void Respawn();   // back to "Idle" (the chest's block was respawned)
  void FakeOpen();  // "Fake": a column reached the chest
  // Rolls, adds to the totals, records a scraper or box on a free cell, plays "Open" and
  // schedules the delivery (its pop-in) 0.7 s later.
  void Open();

  // What a roll r in [0, 1] gives: a gift box below giftIhtimali, else a scraper below
  // giftIhtimali + scraperIhtimali, else coins only.
  enum class Reward { Coins, Gift, Scraper };
  static Reward RewardFor(float r, float giftIhtimali, float scraperIhtimali);

  void Update() override;  // development key: O opens the chest

 private:
  void RandomScraperOrGift();
  // The rolled scraper or box on `cell`, hidden at the unbox point until the delivery; null when
  // there is no gift template.
  eng::GameObject* PlaceReward(Grid& cell);
  void Deliver();
  // Its pop-in from nothing to the scraper's or the box's scale at the unbox point.
  static void UnboxingTween(eng::GameObject& delivered);

  eng::Ref<eng::GameObject> reward_;  // the placed scraper or box waiting for its pop-in
};
