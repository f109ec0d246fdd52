#pragma once
// Saving what the current GL framebuffer shows as a PNG: read at once (before the frame is
// presented), written afterwards, so the encoding never holds the picture back.
#include <filesystem>
#include <vector>

namespace platform {

struct FramePixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // top row first
};

// Reads width x height pixels of the bound framebuffer. Throws eng::Error when the GL cannot.
FramePixels ReadFramebuffer(int width, int height);
// Writes them as an RGB PNG. Throws eng::Error naming the file when it cannot be written.
void SavePng(const std::filesystem::path& file, const FramePixels& pixels);

}  // namespace platform
