#pragma once
// PlayTime: the seconds played in this scene load and over all runs. Both counters follow the
// scaled game time (nothing is counted while the time scale is 0). The total is read from the
// plain store ("TotalPlayTime", a float) before the first frame and written back when the scene
// load ends (a reload for the next level or a retry) and when the application quits, so the time
// of every scene load counts.
#include <chrono>

#include "engine/scene/mono_singleton.h"

class PlayTime : public eng::MonoSingleton<PlayTime> {
 public:
  using Duration = std::chrono::duration<double>;  // seconds

  float currentPlayTimeInSeconds = 0;
  float totalPlayTimeInSeconds = 0;

  static constexpr const char* kKey = "TotalPlayTime";

  float GetCurrentPlayTimeInSeconds() const { return currentPlayTimeInSeconds; }
  float GetTotalPlayTimeInSeconds() const { return totalPlayTimeInSeconds; }
  Duration GetCurrentPlayTimeAsTimeSpan() const { return Duration(currentPlayTimeInSeconds); }
  Duration GetTotalPlayTimeAsTimeSpan() const { return Duration(totalPlayTimeInSeconds); }

  // Reads the stored total; a damaged one (not a finite number of 0 or more) is logged as a
  // warning and counting starts again from 0.
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;  // stores the total
  void OnDestroy() override;          // the scene load ends: stores the total
};
