#pragma once
// VideoFailScreen: an alternative failure screen. Open slides its message in from the left and
// pops its restart control up over a backdrop fading in, once per scene load: only the first
// call has an effect. Its own first child holds the screen, shown when it opens. Nothing in play
// opens it; it is there for controls and other parts of the game.
#include "engine/scene/game_object.h"
#include "engine/scene/mono_singleton.h"
#include "engine/time/routine.h"
#include "engine/ui/image.h"

class VideoFailScreen : public eng::MonoSingleton<VideoFailScreen> {
 public:
  eng::Ref<eng::GameObject> FailTextTrns;  // the message
  eng::Ref<eng::GameObject> ResButton;     // the restart control
  eng::Ref<eng::Image> BlackImage;         // the backdrop
  bool isOpened = false;

  // Opens the screen after `delay` seconds of game time; a second call does nothing.
  void Open(float delay);

 private:
  eng::Routine Opening(float delay);
};
