#pragma once
// Whether a frame needs drawing at all: a frame that would show exactly the picture already on
// screen (the same FrameSignature on a surface of the same size) is not drawn or presented, so
// an untouched game costs its engine frames and almost nothing of the GPU. The window and the
// browser ask it through their one renderer.
//
// It draws rather than skips whenever in doubt: the first frame, every frame whose signature
// or surface differs from the last drawn one, a few frames more after each change, and the
// next frame after Invalidate().
#include <cstdint>

namespace eng {

class Engine;

class RedrawRule {
 public:
  // Frames drawn after the last change, beyond the changed one: a margin that costs a few
  // frames after each change and nothing while the picture stands still.
  static constexpr int kSettleFrames = 3;

  // Whether this frame of `engine` is to be drawn onto a surface whose own state is `surface`
  // (its size and the renderer's settings, hashed by the caller). Counts the answer.
  bool Due(Engine& engine, std::uint64_t surface);
  // What is on screen is lost or unknown (a GL context restored, a window uncovered, a picture
  // to be read back): the next frame is drawn.
  void Invalidate() { valid_ = false; }

  std::uint64_t drawn() const { return drawn_; }
  std::uint64_t skipped() const { return skipped_; }

 private:
  bool valid_ = false;  // something was drawn and nothing since made it unknown
  std::uint64_t last_ = 0;
  int settle_ = 0;      // frames still drawn after the last change
  std::uint64_t drawn_ = 0, skipped_ = 0;
};

}  // namespace eng
