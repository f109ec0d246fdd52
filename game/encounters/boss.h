#pragma once
// The boss of a boss level: it stands across the columns at the boss row (the second-to-last
// block of each column) and takes the strikes of the scrapers that reach that row. Each strike
// takes the scraper's boss damage off its health; while it lives (isAlive) the columns cannot
// pass the boss row. Its remaining health is saved under "BossHealth" (plain store) after every
// strike, so a failed attempt's damage stays done on the retry; a killed boss leaves 0 saved,
// which makes the next boss start at its own full health.
//
// One model per boss kind under typeParent, in boss-index order; the level's place among the
// boss levels picks it (capped at the last model) and its full health (BossHealts). The health
// bar and its "%<percent>" label live in the HUD under `canvas`, shown while the boss is.
//
// Unusable saved health (not a number, infinite, another type, above full health) is logged and
// the boss starts at full health; a full health of 0 or less is logged and the boss counts as
// beaten, so its columns can pass. A negative or NaN strike is logged and counts as 0.
#include <string>

#include "engine/base/math.h"
#include "engine/render/animator.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/scene/object.h"
#include "engine/time/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/tuning/data_of_boss.h"

class Boss : public eng::MonoSingleton<Boss> {
 public:
  DataOfBoss dataOfBoss;                     // BossHealts: full health by boss index
  eng::Ref<eng::Image> fillImageHealtBar;    // fill amount = health / maxHealth
  eng::Ref<eng::TextLabel> tmpHealthPercent; // "%" and the integer percentage
  eng::Ref<eng::GameObject> doscalePivot;    // scaled away when the boss dies
  eng::Ref<eng::GameObject> canvas;          // the bar and label; scaled away when the boss dies
  eng::Ref<eng::GameObject> typeParent;      // one model per boss kind, in boss-index order
  eng::Ref<eng::Animator> animator;          // of the chosen model: triggers "Hit" and "Die"
  eng::Ref<eng::Renderer> shineRenderer;     // its material's "_EmissionColor" flashes on a hit
  float health = 0;                          // the authored value is the fallback when none is saved
  float maxHealth = 0;
  bool isAlive = true;                       // the columns pass the boss row once false
  eng::Color emisColor{1, 1, 1, 1};              // the flash colour
  eng::Color shineMatEmisDefaColor{1, 1, 1, 1};  // the material's own emission colour
  int bossIndex = 0;                         // the model and BossHealts entry in use

  static constexpr const char* kSaveKey = "BossHealth";
  static constexpr const char* kEmission = "_EmissionColor";
  static constexpr const char* kHaptic = "BossHit";
  static constexpr float kDevStrike = 25;    // the D key's strike

  // One strike: true when the boss is dead after it (or already was), false when it survives.
  bool Damage(float damage);
  // "%" and the integer part of health / maxHealth x 100 (for whole numbers, exactly).
  static std::string PercentText(float health, float maxHealth);

  void OnEnable() override;   // choose the model, read or reset the saved health, show the bar
  void OnDisable() override;  // hides the bar with the boss
  void Update() override;     // development key: D strikes with 25

 private:
  eng::Routine PlaceAtBossRow();
  void ShineForSecond();
  void Kill();
  void ShowPercent();
  float fraction() const { return maxHealth > 0 ? health / maxHealth : 0.0f; }
};
