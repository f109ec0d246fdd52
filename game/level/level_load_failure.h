#pragma once
// LevelLoadFailure: the screen a level whose table cannot be loaded shows instead of any other
// table: what is wrong (the file, line and column, as the log says it) and two choices. Retry
// loads the scene again, so a fixed file plays at once; Next saves the next level number and
// loads that. It sits above every menu and swallows presses, so nothing of the empty level
// under it can be played.
#include <string>

#include "engine/scene/mono_singleton.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"

class LevelLoadFailure : public eng::MonoSingleton<LevelLoadFailure> {
 public:
  // Builds the screen into `scene` (on a canvas of its own) for `level`, saying `message`.
  static LevelLoadFailure& Show(eng::Scene& scene, int level, const std::string& message);

  eng::Ref<eng::TextLabel> text;  // "Level N cannot be loaded" and the message
  eng::Ref<eng::Button> retry;
  eng::Ref<eng::Button> next;
  int level = 0;

  void Retry();
  void Next();
};
