/*
 * Copies the clip names out of the play log in order, repeats included.
 */
#include "engine/haptics/recording_haptics_device.h"

namespace eng {

std::vector<std::string> RecordingHapticsDevice::names() const {
  std::vector<std::string> out;
  out.reserve(played_.size());
  for (const Played& p : played_) out.push_back(p.name);
  return out;
}

}  // namespace eng
