#pragma once
// SceneFadeIn: a level that follows a reload (Next after a win, Retry) comes in from the black
// the reload left: the cover starts opaque and fades out over kDuration, taking no presses
// while it does, and is hidden at the end.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"

class SceneFadeIn : public eng::Component {
 public:
  eng::Ref<eng::Image> cover;

  static constexpr float kDuration = 0.4f;

  void Start() override;
};
