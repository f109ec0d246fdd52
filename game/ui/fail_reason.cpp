/*
 * Polls GameManager after each frame's updates and reacts once to each new decision. A failure
 * fills the label and starts a chain of fades in which each step launches the next, ending with
 * the message object hidden. The chain reaches the fader through a reference that is checked again
 * in each callback.
 */
#include "game/ui/fail_reason.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/core/level_properties.h"

std::string FailReason::Text(int reached, int goal, bool bossLevel) {
  const std::string first =
      bossLevel ? "BREAK THE BOSS!" : "NEED " + std::to_string(goal) + (goal == 1 ? " CHEST!" : " CHESTS!");
  return first + "\n" + std::to_string(reached) + "/" + std::to_string(goal) + " REACHED";
}

void FailReason::LateUpdate() {
  const GameManager* game = GameManager::Ins().get();
  // Comparing the decision counter rather than the outcome lets two failures in a row both show a
  // message.
  if (!game || game->decisions() == seenDecisions_) return;
  // Recorded before the outcome is looked at, so a win is used up here too.
  seenDecisions_ = game->decisions();
  if (game->lastOutcome() != GameManager::Outcome::Failed) return;
  eng::GroupFader* fader = message.get();
  eng::TextLabel* text = label.get();
  if (!fader || !text) return;
  const LevelProperties* level = LevelProperties::Ins().get();
  const int goal = level ? level->chestGoal : 1;
  const bool boss = level && level->type == LevelProperties::LevelType::Boss;
  text->SetText(Text(game->openedChestCount, goal, boss));

  eng::GameObject& shown = fader->gameObject();
  // An earlier message may still be fading or waiting; its tweens would work against the new ones.
  eng::KillTweens(*fader);
  fader->SetAlpha(0);
  shown.SetActive(false);
  shown.SetActive(true);  // enabling is what plays its sound, also when one failure follows another
  eng::Ref<eng::GroupFader> ref(*fader);
  eng::TweenFade(*fader, 1, kFadeIn).OnComplete([ref] {
    eng::GroupFader* f = ref.get();
    if (!f) return;
    eng::TweenFade(*f, 0, kFadeOut).SetDelay(kHold).OnComplete([ref] {
      if (eng::GroupFader* g = ref.get()) g->gameObject().SetActive(false);
    });
  });
}
