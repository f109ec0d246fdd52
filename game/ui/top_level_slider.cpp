/*
 * Works out which group of five the current level falls in, then restyles each label and icon from
 * left to right. The marks are applied in rising priority, current, hard, boss, and a later one
 * replaces the sprite of an earlier one.
 */
#include "game/ui/top_level_slider.h"

#include <limits>
#include <string>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "game/core/level_system.h"
#include "game/level/level_generator.h"

void TopLevelSlider::Start() { UpdateUI(); }

void TopLevelSlider::UpdateUI() {
  const int level = LevelSystem::Ins()->levelNo;
  // A multiple of 5 closes its group and does not open the next: level 10 gives p = 5, first = 6
  // and a slider at 1, while level 7 gives p = 2, first = 6 and 0.25.
  const int p = level % 5 == 0 ? 5 : level % 5;  // 1 ... 5: the place in the group
  slider->SetValue(float(p - 1) * 0.25f);
  const long long first = (long long)level - p + 1;  // the group may end past the top level
  const int current = p - 1;

  const LevelGenerator* generator = LevelGenerator::Ins().get();
  // Past the unique levels each number is marked as the table it plays.
  const LevelScriptable* asset = generator ? &generator->levelScriptable : nullptr;

  for (int i = 0; i < int(LevelTXTs.size()); ++i) {
    eng::TextLabel& label = *LevelTXTs[std::size_t(i)];
    eng::Image& icon = *eng::At(LevelIcons, i);
    if (first + i > std::numeric_limits<int>::max()) {  // no level there
      label.SetText("");
      continue;
    }
    const int n = int(first + i);
    label.SetText(std::to_string(n));
    if (i < current) {
      icon.color = kGrey;
      label.color = kGrey;
    }
    if (i == current) {
      icon.sprite = currentLevelIMG;
      label.color = currentLevelColor;
    }
    const int table = asset ? asset->TableOf(n) : n;
    if (asset && asset->IsHardLevel(table)) {
      icon.sprite = hardLevelIMG;
      label.color = kWhite;
    }
    if (asset && asset->IsBossLevel(table)) {
      icon.gameObject().child(1).SetActive(true);
      icon.sprite = bossLevelIMG;
      label.SetText("");
    }
  }
}
