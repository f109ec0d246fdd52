#pragma once
// Frame time. The scaled step is the unscaled step times the time scale; everything timed in the
// game (tweens, waits, delayed calls) uses scaled time unless it asks for unscaled time.
namespace eng {

class Clock {
 public:
  static constexpr float kHeadlessStep = 1.0f / 60.0f;  // headless runs step exactly this

  float deltaTime() const { return delta_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  double time() const { return time_; }                 // scaled seconds since start
  double unscaledTime() const { return unscaledTime_; }
  long long frameCount() const { return frame_; }

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // A request to the window loop; headless runs ignore it. -1 means no target.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  float maxDeltaTime = 1.0f / 10.0f;  // a long stall (a dragged window) counts as this much

  // Begins a new frame with the measured (or fixed) unscaled step.
  void Advance(float unscaledStep);

 private:
  float delta_ = 0, unscaledDelta_ = 0;
  double time_ = 0, unscaledTime_ = 0;
  long long frame_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = -1;
};

}  // namespace eng
