#pragma once
// The engine's haptics: the output level and playing effects, through the device the platform
// installed (by default a RecordingHapticsDevice). Reach it with Engine::Current().Get<Haptics>();
// it lasts for the engine, across scene loads.
#include <memory>

#include "engine/core/service.h"
#include "engine/haptics/haptic_clip.h"
#include "engine/haptics/haptics_device.h"

namespace eng {

class Haptics : public Service {
 public:
  explicit Haptics(Engine& engine);

  // Clamped to 0..1. A level that is not a number is refused with a warning and the level
  // stays as it was.
  void SetOutputLevel(float level);
  float outputLevel() const { return level_; }
  void Play(const HapticClip& clip);

  HapticsDevice& device() { return *device_; }
  // The device as a given type, or null when another kind is installed.
  template <class D>
  D* deviceAs() { return dynamic_cast<D*>(device_.get()); }
  // Installs a platform's device; it is given the current output level. Null puts back a fresh
  // default device.
  void SetDevice(std::unique_ptr<HapticsDevice> device);

 private:
  std::unique_ptr<HapticsDevice> device_;
  float level_ = 1;
};

}  // namespace eng
