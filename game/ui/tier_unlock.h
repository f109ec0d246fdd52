#pragma once
// TierUnlock: the first time a tier (level) of scraper is on the board, however it came there (a
// merge, a purchase, a gift, a chest), the game says so: the new scraper's picture on a burst of
// rays, "NEW SCRAPER!" and its level, with its own sound (the panel's SoundOnEnable). Each tier
// is celebrated once: it is saved as made ("TierUnlocked" + the level, plain store) when it
// shows, so one the game closed on before it could show comes back later. A first launch of this
// feature counts what the board already holds as made, so an older save does not celebrate tiers
// long since reached.
//
// It waits for a quiet moment: a moment after the merge so the new scraper has popped in, then
// until no drop runs, the level is not won, and no level banner or menu shows. Several new tiers
// by then show the highest (and all count as made). The panel takes no presses and goes by
// itself.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/time/routine.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

class TierUnlock : public eng::Component {
 public:
  static constexpr const char* kKey = "TierUnlocked";  // + the level in decimal: 1 once made
  static std::string Words();              // "NEW SCRAPER!"
  static std::string LevelText(int tier);  // "LEVEL 5"

  eng::Ref<eng::GroupFader> panel;   // shown while it plays; its object holds the rest
  eng::Ref<eng::GameObject> card;    // pops in
  eng::Ref<eng::GameObject> rays;    // turns behind the picture
  eng::Ref<eng::Image> picture;      // the new tier's picture (the buy button's sprites)
  eng::Ref<eng::TextLabel> level;    // LevelText of the tier

  static constexpr float kWait = 0.8f, kIn = 0.25f, kHold = 1.5f, kOut = 0.35f;

  static bool Made(int tier);  // saved as made
  int showing() const { return showing_; }  // the tier on screen now, 0 when none

  void Start() override;       // a first launch counts the board's tiers as made
  void LateUpdate() override;  // new tiers on the board; shows one at a quiet moment

 private:
  eng::Routine Play();
  bool Quiet() const;
  std::vector<int> pending_;  // tiers on the board, not yet made
  int showing_ = 0;
  bool playing_ = false;
};
