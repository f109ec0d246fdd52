#pragma once
// One event for the publisher's analytics: what happened, the level number, and when.
#include <cstdint>
#include <string>

namespace eng {

enum class AnalyticsEventKind { LevelStarted, LevelCompleted, LevelFailed };

// "level_started", "level_completed", "level_failed".
const char* AnalyticsEventName(AnalyticsEventKind kind);

struct AnalyticsEvent {
  AnalyticsEventKind kind;
  std::int64_t level;
  double time;  // unscaled engine seconds since start-up, to the millisecond

  std::string name() const { return AnalyticsEventName(kind); }
};

}  // namespace eng
