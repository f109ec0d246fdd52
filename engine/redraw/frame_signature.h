#pragma once
// A hash of everything one frame's picture is made from: what the renderer reads from the
// scene (the main camera, the sky, every visible model with its placement, material, mesh,
// blend weights and outline, the live particles, every text label, every canvas's pictures
// and labels where the layout puts them), the screen, and the frame's pointer and keys. Two
// frames with the same signature show the same picture, so the second need not be drawn.
//
// It errs on the side of a change: it also hashes things that may not show (a disabled
// model's material, a label under an opaque picture), and the clock's time whenever a visible
// material scrolls with it. What the renderer reads from the scene and what this hashes go
// together: a renderer that reads something new hashes it here too.
#include <cstdint>

namespace eng {

class Engine;

std::uint64_t FrameSignature(Engine& engine);

}  // namespace eng
