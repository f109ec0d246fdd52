#pragma once
// The screen-space menus and heads-up display. The level and coin labels, and the start-up of
// the publisher's analytics, are here now; the panels, screens and coin feedback join them.
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/ui/text_label.h"

class MenuManager : public eng::MonoSingleton<MenuManager> {
 public:
  eng::Ref<eng::GameObject> dropBTN;    // the Drop control
  eng::Ref<eng::TextLabel> LevelNoTXT;  // "LEVEL " and the level number, written by LevelSystem
  eng::Ref<eng::TextLabel> CoinTXT;     // the plain balance, written by every coin change

  // The publisher's SDK is ready: the game runs at full speed from now on.
  void OnTarvelReady();

  void DropButtonOpen();   // shows the object of dropBTN
  void DropButtonClose();  // hides it

  void Awake() override;
};
