#pragma once
// Saving what the current GL framebuffer shows as a PNG.
#include <filesystem>

namespace platform {

// Reads width x height pixels of the bound framebuffer and writes them as an RGB PNG, top row
// first. Throws eng::Error naming the file when it cannot be written.
void SaveFramebufferPng(const std::filesystem::path& file, int width, int height);

}  // namespace platform
