#pragma once
// The outline highlight drawn around the renderers on its object and below it. Switched on and
// off with the component's enabled flag (SetEnabled), the way the game highlights scrapers.
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace eng {

class Outline : public Component {
 public:
  Color color{1, 1, 1, 1};
  float width = 4;  // pixels

  void Show(bool on) { SetEnabled(on); }
  bool shown() const { return isActiveAndEnabled(); }
};

}  // namespace eng
