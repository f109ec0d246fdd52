#pragma once
// Haptics in the browser: navigator.vibrate where the browser has it (Android's), nothing
// where it has not (iOS Safari, desktops). The vibration motor has no strength, so a pulse
// is felt or not: one whose intensity times the output level is below a half is a pause.
#include "engine/haptics/haptics_device.h"

namespace platform {

class WebHapticsDevice final : public eng::HapticsDevice {
 public:
  void SetOutputLevel(float level) override { level_ = level; }
  void Play(const eng::HapticClip& clip) override;

 private:
  float level_ = 1;
};

}  // namespace platform
