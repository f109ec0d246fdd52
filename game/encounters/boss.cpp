#include "game/encounters/boss.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "game/core/level_properties.h"
#include "game/level/level_generator.h"
#include "game/ui/vibration.h"

namespace {

constexpr float kFlashIn = 0.11f;      // to the flash colour
constexpr float kFlashHold = 0.19f;    // the way back starts this long after the hit
constexpr float kFlashOut = 0.14f;     // back to the material's own colour
constexpr float kBarSeconds = 0.2f;
constexpr float kPivotAway = 0.7f;     // the model shrinking away at death (in-back)
constexpr float kCanvasAway = 0.2f;    // the bar shrinking away at death
constexpr float kTowardsWhite = 0.6f;  // the flash colour: this far from the own colour to white

}  // namespace

std::string Boss::PercentText(float health, float maxHealth) {
  // health x 100 first: whole-number healths give an exact quotient, so 70 of 100 reads %70.
  const double percent = maxHealth > 0 ? double(health) * 100.0 / double(maxHealth) : 0.0;
  return "%" + std::to_string(static_cast<long long>(std::trunc(percent)));
}

void Boss::ShowPercent() {
  if (auto* label = tmpHealthPercent.get()) label->SetText(PercentText(health, maxHealth));
}

void Boss::OnEnable() {
  eng::LogInfo("BOSS AKTİF!");
  StartRoutine(PlaceAtBossRow());

  eng::GameObject& models = *typeParent;
  for (eng::GameObject* model : models.children()) model->SetActive(false);

  int index = 0;
  if (LevelGenerator* generator = LevelGenerator::Ins().get()) {
    const LevelScriptable& level = generator->levelScriptable;
    index = level.BossLevels.IndexOf(level.seviyeNumarasi);
    if (index < 0) {
      eng::LogWarning("Boss shown on level " + std::to_string(level.seviyeNumarasi) +
                      ", which is not among the boss levels; it plays as the first boss");
      index = 0;
    }
  } else {
    eng::LogWarning("Boss shown without a level generator; it plays as the first boss");
  }
  if (models.childCount() == 0) throw eng::MissingObjectError("boss '" + name() + "' has no models");
  if (index >= models.childCount()) index = models.childCount() - 1;
  bossIndex = index;
  eng::LogInfo("boss index= " + std::to_string(index));

  eng::GameObject& model = models.child(index);
  model.SetActive(true);
  animator = eng::Ref<eng::Animator>(model.GetComponentInChildren<eng::Animator>());
  eng::Renderer* shine = nullptr;
  if (model.childCount() > 0 && model.child(0).childCount() > 0) {
    eng::GameObject& rig = model.child(0);
    shine = rig.child(rig.childCount() - 1).GetComponent<eng::Renderer>();
  }
  shineRenderer = eng::Ref<eng::Renderer>(shine);

  // A boss later in the game, or in a later round of the cycle, is as much tougher as its level's blocks.
  const LevelProperties* properties = LevelProperties::Ins().get();
  maxHealth = static_cast<float>(eng::At(dataOfBoss.BossHealts, index)) * (properties ? properties->difficulty : 1.0f);

  if (shine) {
    shineMatEmisDefaColor = shine->material()->GetColor(kEmission);
    const eng::Color c = shineMatEmisDefaColor;
    auto whiter = [](float v) { return v + (1 - v) * kTowardsWhite; };
    emisColor = {whiter(c.r), whiter(c.g), whiter(c.b), whiter(c.a)};
  }

  eng::Store& store = eng::Engine::Current().store();
  const bool beatable = maxHealth > 0;
  if (!beatable) {
    // A boss that cannot be struck down would hold its columns at the boss row for ever.
    eng::LogError("Boss " + std::to_string(index) + " has a full health of " + std::to_string(maxHealth) +
                  "; it counts as beaten");
    health = 0;
    isAlive = false;
    store.SetFloat(kSaveKey, 0);
  } else if (store.HasKey(kSaveKey)) {
    const float saved = store.GetFloat(kSaveKey, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(saved) || std::isinf(saved)) {
      // Another type under the key, or no number at all: the boss starts afresh.
      eng::LogWarning(std::string("Saved \"") + kSaveKey + "\" is not a number of health; the boss starts at full health");
      health = 0;
    } else if (saved > maxHealth) {
      eng::LogWarning(std::string("Saved \"") + kSaveKey + "\" " + std::to_string(saved) + " is above the boss's full health " +
                      std::to_string(maxHealth) + "; the boss starts at full health");
      health = 0;
    } else {
      health = saved;
    }
  }
  if (beatable && !(health > 0)) {
    health = maxHealth;
    store.SetFloat(kSaveKey, health);
  }

  if (auto* c = canvas.get()) c->SetActive(true);
  ShowPercent();
  if (auto* bar = fillImageHealtBar.get()) {
    eng::KillTweens(*bar);
    bar->SetFillAmount(fraction());
  }
}

void Boss::OnDisable() {
  if (auto* c = canvas.get()) c->SetActive(false);
}

eng::Routine Boss::PlaceAtBossRow() {
  // The columns are spawned after the boss is switched on.
  co_await eng::NextFrame{};
  LevelGenerator* generator = LevelGenerator::Ins().get();
  if (!generator || generator->stunScrapeControllers.empty() || !generator->stunScrapeControllers[0]) {
    eng::LogWarning("Boss: there is no first column to stand at; it stays where it is");
    co_return;
  }
  const eng::GameObject& column = generator->stunScrapeControllers[0]->gameObject();
  if (column.childCount() < 2) {
    eng::LogWarning("Boss: the first column has no boss row; it stays where it is");
    co_return;
  }
  eng::Vec3 p = gameObject().position();
  p.y = column.child(column.childCount() - 2).position().y;
  gameObject().SetPosition(p);
}

bool Boss::Damage(float damage) {
  if (health <= 0) return true;
  if (!(damage >= 0)) {
    // Bad tuning (negative or not a number) must not heal the boss: it strikes for nothing.
    eng::LogError("Boss: a strike of " + std::to_string(damage) + " counts as 0");
    damage = 0;
  }
  if (auto* a = animator.get()) a->SetTrigger("Hit");
  if (auto* vibration = Vibration::Ins().get()) vibration->Play(kHaptic);
  health = std::max(health - damage, 0.0f);
  eng::Engine::Current().store().SetFloat(kSaveKey, health);
  ShineForSecond();

  if (auto* bar = fillImageHealtBar.get()) {
    eng::KillTweens(*bar);
    eng::Ref<Boss> self(*this);
    eng::TweenFillAmount(*bar, fraction(), kBarSeconds).SetEase(eng::Easing::OutSine).OnUpdate([self] {
      if (Boss* boss = self.get()) boss->ShowPercent();
    });
  } else {
    ShowPercent();
  }

  if (health != 0) return false;
  Kill();
  return true;
}

void Boss::ShineForSecond() {
  eng::Renderer* shine = shineRenderer.get();
  if (!shine) return;
  const eng::MaterialPtr material = shine->material();
  eng::KillTweens(*material);
  eng::TweenColor(material, kEmission, emisColor, kFlashIn);
  eng::TweenColor(material, kEmission, shineMatEmisDefaColor, kFlashOut).SetDelay(kFlashHold);
}

void Boss::Kill() {
  isAlive = false;
  if (auto* a = animator.get()) a->SetTrigger("Die");
  if (auto* pivot = doscalePivot.get()) eng::TweenScale(*pivot, 0.0f, kPivotAway).SetEase(eng::Easing::InBack);
  if (auto* c = canvas.get()) eng::TweenScale(*c, 0.0f, kCanvasAway);
}

void Boss::Update() {
  if (eng::Engine::Current().input().developmentKeyDown(eng::Key::D)) Damage(kDevStrike);
}
