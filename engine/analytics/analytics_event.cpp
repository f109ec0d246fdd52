/*
 * Turns an event kind into the fixed text recorded as its name; a value outside the enum gives
 * "unknown".
 */
#include "engine/analytics/analytics_event.h"

namespace eng {

const char* AnalyticsEventName(AnalyticsEventKind kind) {
  switch (kind) {
    case AnalyticsEventKind::LevelStarted: return "level_started";
    case AnalyticsEventKind::LevelCompleted: return "level_completed";
    case AnalyticsEventKind::LevelFailed: return "level_failed";
  }
  return "unknown";
}

}  // namespace eng
