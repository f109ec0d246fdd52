#pragma once
// The default haptics device: nothing vibrates, every effect played is written down in order with
// the output level it was played at, so tests and the automation runner can read it.
#include <string>
#include <vector>

#include "engine/haptics/haptics_device.h"

namespace eng {

class RecordingHapticsDevice : public HapticsDevice {
 public:
  struct Played {
    std::string name;  // the clip's name
    float level;       // the output level at that moment
  };

  void SetOutputLevel(float level) override { level_ = level; }
  void Play(const HapticClip& clip) override { played_.push_back({clip.name, level_}); }

  float outputLevel() const { return level_; }
  const std::vector<Played>& played() const { return played_; }
  std::vector<std::string> names() const;  // the clip names played so far, in order
  void ClearLog() { played_.clear(); }

 private:
  float level_ = 1;
  std::vector<Played> played_;
};

}  // namespace eng
