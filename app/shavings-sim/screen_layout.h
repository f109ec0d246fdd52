#pragma once
// Where the interface's visible pictures and labels are on a screen (pixels, origin
// bottom-left), in the order the renderer draws them, so a check can look at each of them in a
// picture of that screen (the window's screenshot, the browser's):
//   {"images":[{"name":"...","sprite":"...","rect":[x,y,w,h]}...],
//    "labels":[{"name":"...","text":"...","rect":[x,y,w,h],"covered":false}...]}
// "covered" marks a label a later, mostly opaque picture hides whole (a screen's backdrop).
#include <nlohmann/json.hpp>

#include "engine/base/math.h"

namespace eng {
class Engine;
}

namespace sim {

nlohmann::json ScreenLayout(eng::Engine& engine, eng::Vec2 screen);

}  // namespace sim
