#pragma once
// FailReason: tells the player why a drop failed, the moment the level is decided as lost:
// "NEED 2 CHESTS!" over "1/2 REACHED" ("NEED 1 CHEST!" for one; "BREAK THE BOSS!" over the count
// on a boss level). `message` (an object holding the label, hidden at rest) fades in over
// 0.25 s, stays 2 s, fades out over 0.4 s and hides again. It watches GameManager after every
// frame's updates, so it sits on an object that stays active.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/text_label.h"

class FailReason : public eng::Component {
 public:
  eng::Ref<eng::GroupFader> message;  // its object is shown and hidden
  eng::Ref<eng::TextLabel> label;

  static constexpr float kFadeIn = 0.25f, kHold = 2.0f, kFadeOut = 0.4f;

  // The text for a drop that reached `reached` of `goal` chests.
  static std::string Text(int reached, int goal, bool bossLevel);

  void LateUpdate() override;

 private:
  int seenDecisions_ = 0;
};
