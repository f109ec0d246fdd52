#pragma once
// The screen controls as a finger meets them: which named control it would press, and why it
// could not. The runner's `ui` command and the random-play test share these.
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_pointer.h"

namespace sim {

// Of the shown controls named `name`, the first that takes presses, else the first shown one.
eng::Button* FindControl(eng::Scene& scene, const std::string& name);
// Why a finger could not press the control `name` now: not shown, of no size on screen, not
// taking presses, or covered at its centre by another control. Empty when it could.
std::string PressRefusal(eng::Scene& scene, const eng::UiPointer& pointer, const std::string& name);
// The centre of the control's screen rectangle, where a press lands.
eng::Vec2 PressPoint(eng::Scene& scene, const std::string& name);
// The names of every shown control, in scene order, each once.
std::vector<std::string> ShownControls(eng::Scene& scene);

}  // namespace sim
