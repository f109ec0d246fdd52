#pragma once
// SaveNotice: tells the player, on screen, what the save store found: a saved game that could
// not be read (the damaged files were kept aside), progress that cannot be saved right now (and
// why), a saved game the disk cannot read right now, and saving that works again.
// Each notice the store raises is shown once per run of the game, across scene loads, for a few
// seconds of unscaled time (the time scale may be 0 while a menu waits).
#include <cstddef>
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/mono_singleton.h"
#include "engine/store/store.h"
#include "engine/ui/text_label.h"

class SaveNotice : public eng::MonoSingleton<SaveNotice> {
 public:
  eng::Ref<eng::GameObject> panel;  // shown while a message is up
  eng::Ref<eng::TextLabel> message;
  float showSeconds = 5;

  static const std::string& Text(eng::StoreNotice notice);

  void Update() override;

 private:
  double hideAt_ = -1;
};
