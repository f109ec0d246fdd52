#pragma once
// FailReason: tells the player why a drop failed, the moment the level is decided as lost:
// "NEED 2 CHESTS!" over "1/2 REACHED" ("NEED 1 CHEST!" for one; "BREAK THE BOSS!" over the count
// on a boss level), then how close the drop came (the blocks it peeled, or what it took of the
// boss) and what it paid and why (GameManager.lastPay: the scraped blocks and the consolation),
// on a dark panel that reads over any background. `message` (an object holding the labels,
// hidden at rest) fades in over 0.25 s, stays 2 s, fades out over 0.4 s and hides again. It
// watches GameManager after every frame's updates, so it sits on an object that stays active.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/text_label.h"

class FailReason : public eng::Component {
 public:
  eng::Ref<eng::GroupFader> message;  // its object is shown and hidden
  eng::Ref<eng::TextLabel> label;
  eng::Ref<eng::TextLabel> progress;  // how close it came
  eng::Ref<eng::TextLabel> paid;      // what it paid and why

  static constexpr float kFadeIn = 0.25f, kHold = 2.0f, kFadeOut = 0.4f;

  // The text for a drop that reached `reached` of `goal` chests.
  static std::string Text(int reached, int goal, bool bossLevel);
  // "PEELED 23 OF 40 BLOCKS".
  static std::string BlocksText(int peeled, int blocks);
  // "BOSS HIT FOR 44%, 56% LEFT" for a drop that took `dealt` of the boss's `max` health and left
  // `left`; "THE BOSS WAS NOT REACHED" when it took nothing.
  static std::string BossText(float dealt, float left, float max);
  // "SCRAPED +$12  BONUS +$30", either part left out at 0; "" for nothing paid.
  static std::string PaidText(int scraped, int consolation);

  void LateUpdate() override;

 private:
  int seenDecisions_ = 0;
  bool dropSeen_ = false;     // a drop is under way and its start was recorded
  float bossAtDrop_ = 0;      // the boss's health when it began
};
