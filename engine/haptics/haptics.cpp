/*
 * Keeps one output level and one device, forwarding clips to it. The level is stored here, so each
 * newly installed device is given it on arrival.
 */
#include "engine/haptics/haptics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/haptics/recording_haptics_device.h"
#include "engine/log/log.h"

namespace eng {

Haptics::Haptics(Engine&) : device_(std::make_unique<RecordingHapticsDevice>()) {
  device_->SetOutputLevel(level_);
}

void Haptics::SetOutputLevel(float level) {
  // Comparisons with NaN are false, so clamp could not bring it into range.
  if (std::isnan(level)) {
    LogWarning("Haptics: output level is not a number; it stays at " + std::to_string(level_));
    return;
  }
  level_ = std::clamp(level, 0.0f, 1.0f);
  device_->SetOutputLevel(level_);
}

void Haptics::Play(const HapticClip& clip) { device_->Play(clip); }

void Haptics::SetDevice(std::unique_ptr<HapticsDevice> device) {
  device_ = device ? std::move(device) : std::make_unique<RecordingHapticsDevice>();
  device_->SetOutputLevel(level_);
}

}  // namespace eng
