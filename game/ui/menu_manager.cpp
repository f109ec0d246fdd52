#include "game/ui/menu_manager.h"

#include "engine/analytics/analytics.h"

void MenuManager::Awake() {
  auto& analytics = eng::Engine::Current().Get<eng::Analytics>();
  eng::Ref<MenuManager> self(this);
  analytics.AddReadyListener(*this, [self] {
    if (auto* m = self.get()) m->OnTarvelReady();
  });
  analytics.Initialize();
}

void MenuManager::OnTarvelReady() { eng::Engine::Current().clock().SetTimeScale(1.0f); }

void MenuManager::DropButtonOpen() {
  if (auto* drop = dropBTN.get()) drop->SetActive(true);
}

void MenuManager::DropButtonClose() {
  if (auto* drop = dropBTN.get()) drop->SetActive(false);
}
