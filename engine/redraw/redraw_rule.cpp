/*
 * Folds frame signature and surface state into one number and compares it with the previous
 * call's.
 */
#include "engine/redraw/redraw_rule.h"

#include "engine/redraw/frame_signature.h"

namespace eng {

bool RedrawRule::Due(Engine& engine, std::uint64_t surface) {
  const std::uint64_t signature = FrameSignature(engine) ^ (surface * 0x9e3779b97f4a7c15ull);
  if (!valid_ || signature != last_) {
    valid_ = true;
    last_ = signature;
    settle_ = kSettleFrames;
  } else if (settle_ > 0) {
    // With kSettleFrames 3, the fourth unchanged frame in a row is the first skipped.
    --settle_;
  } else {
    ++skipped_;
    return false;
  }
  ++drawn_;
  return true;
}

}  // namespace eng
