#pragma once
// WinCoinCount: the win screen's coin feedback. The chests' coins are already paid when the
// screen opens (MenuManager.GiveChestRewards); this shows them arriving: the screen's own coin
// counter starts at the balance before the payout, the reward line's count runs up from 0 over
// kCountUp seconds after kEntrance, and then up to kMaxIcons coin icons fly from the reward
// line's icon to the counter's icon, kSpacing apart over kFlight each, the counter stepping up
// with each arrival and landing exactly on the balance with the last. Nothing here changes
// the balance. It plays each time its object (the win screen) is enabled.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/time/routine.h"
#include "engine/ui/text_label.h"

class WinCoinCount : public eng::Component {
 public:
  eng::Ref<eng::GameObject> rewardLine;     // shown only when the chests paid coins
  eng::Ref<eng::TextLabel> rewardCount;     // the coins paid, in plain decimal
  eng::Ref<eng::GameObject> rewardIcon;     // where the icons leave from
  eng::Ref<eng::TextLabel> counter;         // the screen's coin amount ("$" dropped, as the HUD's)
  eng::Ref<eng::GameObject> counterIcon;    // where they land
  eng::Ref<eng::GameObject> coinTemplate;   // a flying coin icon, with a RectNode
  eng::Ref<eng::GameObject> flyParent;      // the icons fly on this node (the overlay)

  static constexpr float kEntrance = 0.6f, kCountUp = 0.8f, kSpacing = 0.07f, kFlight = 0.5f;
  static constexpr int kMaxIcons = 10;

  void OnEnable() override;

 private:
  eng::Routine Play();
  void Show(int amount);
  void Fly(int amount);  // one icon; the counter shows `amount` when it lands
};
