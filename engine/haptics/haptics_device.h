#pragma once
// What plays haptic effects on a platform (a phone's vibration motor, the browser's vibrate call).
// The Haptics service owns one and calls it on the main thread with checked values.
#include "engine/haptics/haptic_clip.h"

namespace eng {

class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;

  // The global level every effect is played at, 0..1; it stays until changed.
  virtual void SetOutputLevel(float level) = 0;
  // Starts the effect; it plays on its own and does not cut one already playing.
  virtual void Play(const HapticClip& clip) = 0;
};

}  // namespace eng
