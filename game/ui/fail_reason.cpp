/*
 * Puts a failed drop into words and fades the message in and out once. LateUpdate polls
 * GameManager: it notes the boss's health when the phase first reads "dropping", then acts when
 * the decision count changes, so an outcome is reported once and not every frame. The text
 * functions work from their arguments alone, and LateUpdate gathers those numbers from the game,
 * level, columns and boss. Without the fader or the main label nothing is shown; the progress and
 * paid labels are optional.
 */
#include "game/ui/fail_reason.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/core/level_properties.h"
#include "game/encounters/boss.h"
#include "game/scrape/block.h"
#include "game/scrape/stun_scrape_controller.h"
#include "game/ui/menu_manager.h"
#include "game/ui/game_texts.h"

std::string FailReason::Text(int reached, int goal, bool bossLevel) {
  const std::string count = std::to_string(goal);
  // A boss level ignores the goal here, but the second line still reports it.
  const std::string first = bossLevel ? GameText(TextId::BreakTheBoss)
                                      : GameText(goal == 1 ? TextId::NeedChest : TextId::NeedChests, {{"goal", count}});
  return first + "\n" + GameText(TextId::Reached, {{"reached", std::to_string(reached)}, {"goal", count}});
}

std::string FailReason::BlocksText(int peeled, int blocks) {
  return GameText(TextId::Peeled, {{"peeled", std::to_string(peeled)}, {"blocks", std::to_string(blocks)}});
}

std::string FailReason::BossText(float dealt, float left, float max) {
  // The negated tests also catch NaN, and a zero max never reaches the divisions below.
  if (!(dealt > 0) || !(max > 0)) return GameText(TextId::BossNotReached);
  // Whole percents; a hit that took anything shows at least 1 %, and what is left never rounds to 0.
  const int hit = std::max(1, int(std::lround(100.0 * double(dealt) / double(max))));
  // Rounding up means the two figures can pass 100 together: 1 dealt of 300 gives hit 1 and left
  // 100.
  const int rest = std::clamp(int(std::ceil(100.0 * double(left) / double(max))), 1, 100);
  return GameText(TextId::BossHit, {{"hit", std::to_string(hit)}, {"left", std::to_string(rest)}});
}

std::string FailReason::PaidText(int scraped, int consolation) {
  auto coins = [](int n) { return MenuManager::GetDolarIsareti() + MenuManager::KMBHesapla(n); };
  std::string out;
  if (scraped > 0) out = GameText(TextId::FailScraped, {{"coins", coins(scraped)}});
  if (consolation > 0) out += (out.empty() ? "" : "  ") + GameText(TextId::FailBonus, {{"coins", coins(consolation)}});
  return out;
}

void FailReason::LateUpdate() {
  const GameManager* game = GameManager::Ins().get();
  if (!game) return;
  const Boss* boss = Boss::Ins().get();
  // Latched on the first dropping frame only, since later frames may already read a damaged boss.
  if (!dropSeen_ && std::string_view(game->phase()) == "dropping") {
    dropSeen_ = true;
    bossAtDrop_ = boss ? boss->health : 0;
  }
  if (game->decisions() == seenDecisions_) return;
  seenDecisions_ = game->decisions();
  const float bossBefore = bossAtDrop_;
  const bool started = dropSeen_;
  // Cleared before the outcome test, so a drop that did not fail also readies the latch for the
  // next one.
  dropSeen_ = false;
  if (game->lastOutcome() != GameManager::Outcome::Failed) return;
  eng::GroupFader* fader = message.get();
  eng::TextLabel* text = label.get();
  if (!fader || !text) return;
  const LevelProperties* level = LevelProperties::Ins().get();
  const int goal = level ? level->chestGoal : 1;
  const bool bossLevel = level && level->type == LevelProperties::LevelType::Boss;
  text->SetText(Text(game->openedChestCount, goal, bossLevel));
  if (eng::TextLabel* p = progress.get()) {
    if (bossLevel && boss) {
      // A drop decided inside its own press (nothing to drop) was never seen under way: it dealt nothing.
      const float before = started ? bossBefore : boss->health;
      p->SetText(BossText(before - boss->health, boss->health, boss->maxHealth));
    } else {
      // Only direct children with positive damage count; with 12 of them and 5 inactive, the text
      // gets 5 and 12.
      int peeled = 0, blocks = 0;
      for (const eng::Ref<StunScrapeController>& ref : game->stunScrapeControllers)
        if (const StunScrapeController* column = ref.get())
          for (const eng::GameObject* child : column->gameObject().children())
            if (const Block* b = child->GetComponent<Block>(); b && b->damage > 0) {
              ++blocks;
              if (!b->isActive) ++peeled;
            }
      p->SetText(BlocksText(peeled, blocks));
    }
  }
  if (eng::TextLabel* p = paid.get()) p->SetText(PaidText(game->lastPay().scraped, game->lastPay().consolation));

  eng::GameObject& shown = fader->gameObject();
  // A fade left from an earlier failure would go on driving the alpha set here.
  eng::KillTweens(*fader);
  fader->SetAlpha(0);
  shown.SetActive(false);
  shown.SetActive(true);  // enabling is what plays its sound, also when one failure follows another
  // The callbacks hold a Ref and check it, because the fader may be gone when a tween ends.
  eng::Ref<eng::GroupFader> ref(*fader);
  eng::TweenFade(*fader, 1, kFadeIn).OnComplete([ref] {
    eng::GroupFader* f = ref.get();
    if (!f) return;
    eng::TweenFade(*f, 0, kFadeOut).SetDelay(kHold).OnComplete([ref] {
      if (eng::GroupFader* g = ref.get()) g->gameObject().SetActive(false);
    });
  });
}
