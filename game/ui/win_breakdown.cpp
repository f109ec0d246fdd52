/*
 * Turns a level's pay into one to three lines of text and reveals them on a timer. OnEnable hides
 * the labels, reads the amounts and hands finished texts to Play, so a later change of the amounts
 * does not alter the lines. Play adds up the time it has waited, which decides when the next
 * control starts to pulse.
 */
#include "game/ui/win_breakdown.h"

#include <algorithm>

#include "engine/base/saturating.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/ui/menu_manager.h"
#include "game/ui/game_texts.h"

std::vector<std::string> WinBreakdown::Lines(int scraped, int chests) {
  auto coins = [](int n) { return MenuManager::GetDolarIsareti() + MenuManager::KMBHesapla(n); };
  std::vector<std::string> out;
  if (scraped > 0) out.push_back(GameText(TextId::WinScraped, {{"coins", coins(scraped)}}));
  if (chests > 0) out.push_back(GameText(TextId::WinChests, {{"coins", coins(chests)}}));
  // Added with saturation, so two huge amounts stop at the int limit and do not overflow.
  out.push_back(GameText(TextId::WinTotal, {{"coins", coins(eng::SaturatingAdd(scraped, chests))}}));
  return out;
}

void WinBreakdown::OnEnable() {
  for (const eng::Ref<eng::TextLabel>& l : lines)
    if (eng::TextLabel* label = l.get()) label->gameObject().SetActive(false);
  const GameManager* game = GameManager::Ins().get();
  if (!game) return;
  StartRoutine(Play(Lines(game->lastPay().scraped, game->TotalChestGain)));
}

eng::Routine WinBreakdown::Play(std::vector<std::string> texts) {
  co_await eng::WaitSeconds{kFirst};
  float elapsed = kFirst;
  for (std::size_t i = 0; i < texts.size() && i < lines.size(); ++i) {
    if (eng::TextLabel* label = lines[i].get()) {
      label->SetText(texts[i]);
      label->color = i + 1 == texts.size() ? eng::Color{1.0f, 0.84f, 0.25f, 1} : eng::Color{1, 1, 1, 1};  // the total in gold
      eng::GameObject& o = label->gameObject();
      o.SetActive(true);
      o.SetLocalScale(eng::Vec3(1));
      eng::PunchScale(o, eng::Vec3(0.25f), 0.3f, 6, 0.5f);
    }
    co_await eng::WaitSeconds{kStep};
    // Three lines give 0.9 + 3 * 0.35 = 1.95 s, so the pulse waits the minimum of 0.2 s; one line
    // gives 1.25 s and a wait of 0.85 s.
    elapsed += kStep;
  }
  // Then the way on asks to be pressed, once it has grown in.
  if (eng::GameObject* n = next.get())
    eng::TweenScale(*n, 1.08f, kPulse)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetEase(eng::Easing::InOutSine)
        .SetDelay(std::max(kNextIn - elapsed, 0.2f));
}
