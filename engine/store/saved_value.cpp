/*
 * Checks a saved number's stored type before reading it, then limits it to the caller's range,
 * warning again at each read of a bad value.
 */
#include "engine/store/saved_value.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"

namespace eng {

int ReadSavedInt(const Store& store, std::string_view key, int def, int lo, int hi) {
  const std::optional<StoreType> type = store.TypeOf(key);
  // `def` is returned without being clamped, here and for a wrong type.
  if (!type) return def;
  const std::string name = "Saved value \"" + std::string(key) + "\"";
  if (*type != StoreType::Int) {
    LogWarning(name + " is stored as " + (*type == StoreType::Float ? "a fraction" : "text") +
               ", not a whole number; it reads as " + std::to_string(def));
    return def;
  }
  const int value = store.GetInt(key, def);
  // Needs lo <= hi; with limits 0 and 100, a saved 250 gives 100.
  const int kept = std::clamp(value, lo, hi);
  if (kept != value)
    LogWarning(name + " is " + std::to_string(value) + ", outside " + std::to_string(lo) + " to " + std::to_string(hi) +
               "; it reads as " + std::to_string(kept));
  return kept;
}

}  // namespace eng
