#pragma once
// Reading a whole number the game saved, checked against what play can produce. A saved value
// may have been edited by hand or come from another build: it must never overflow later
// arithmetic, freeze a frame or show a nonsense balance. A missing key answers `def`; a value
// of another stored type answers `def`, and one outside [lo, hi] the nearest limit, each with a
// warning naming the key. The stored value itself is left as it is.
#include <string_view>

#include "engine/store/store.h"

namespace eng {

int ReadSavedInt(const Store& store, std::string_view key, int def, int lo, int hi);

}  // namespace eng
