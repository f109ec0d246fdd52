#pragma once
// For game tests: the managers a coin change goes through — MenuManager with its level and coin
// labels, and a LevelSystem with five plain skies, built switched off so a test can save coins
// before it wakes and reads them.
#include <memory>

#include "engine/render/material.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"
#include "game/core/level_system.h"
#include "game/ui/menu_manager.h"

namespace eng::testing {

struct CoinScene {
  explicit CoinScene(eng::Scene& s) {
    menus = &s.CreateObject("MenuManager").AddComponent<MenuManager>();
    coinLabel = &s.CreateObject("CoinTXT").AddComponent<eng::TextLabel>();
    menus->CoinTXT = eng::Ref<eng::TextLabel>(*coinLabel);
    menus->LevelNoTXT = eng::Ref<eng::TextLabel>(s.CreateObject("LevelNoTXT").AddComponent<eng::TextLabel>());
    auto& o = s.CreateObject("LevelSystem");
    o.SetActive(false);
    levels = &o.AddComponent<LevelSystem>();
    levels->Skyboxes.assign(5, std::make_shared<eng::Material>());
  }
  LevelSystem& Wake() {
    levels->gameObject().SetActive(true);
    return *levels;
  }

  MenuManager* menus = nullptr;
  eng::TextLabel* coinLabel = nullptr;
  LevelSystem* levels = nullptr;
};

}  // namespace eng::testing
