#pragma once
// WinBreakdown: the win screen's account of what the level paid, one line after another: what
// the drop's scrapers scraped, what the chests held (GameManager.lastPay and TotalChestGain, as
// the game paid them), then the total; each line pops in kStep apart from kFirst after the screen
// opens, and the Next control pulses once they are all there. Nothing here changes the balance.
// It plays each time its object (the win screen) is enabled.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/time/routine.h"
#include "engine/ui/text_label.h"

class WinBreakdown : public eng::Component {
 public:
  std::vector<eng::Ref<eng::TextLabel>> lines;  // top to bottom; the unused ones stay hidden
  eng::Ref<eng::GameObject> next;               // pulses once the total is in

  static constexpr float kFirst = 0.9f, kStep = 0.35f, kPulse = 0.45f;
  static constexpr float kNextIn = 2.1f;  // the Next control has grown in by then (MenuManager::EndGameMenuSeq)

  // The lines for a drop that scraped `scraped` coins and chests that held `chests`.
  static std::vector<std::string> Lines(int scraped, int chests);

  void OnEnable() override;

 private:
  eng::Routine Play(std::vector<std::string> texts);
};
