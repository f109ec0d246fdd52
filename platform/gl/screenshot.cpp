#include "platform/gl/screenshot.h"

#include <GLES3/gl3.h>

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/base/errors.h"

namespace platform {

void SaveFramebufferPng(const std::filesystem::path& file, int width, int height) {
  if (width <= 0 || height <= 0) throw eng::Error("cannot save an empty framebuffer to " + file.string());
  std::vector<unsigned char> rgba(std::size_t(width) * std::size_t(height) * 4);
  while (glGetError() != GL_NO_ERROR) {}  // earlier errors are not this read's
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) throw eng::Error("reading the framebuffer for " + file.string() + " failed");
  // GL rows run bottom-up; PNG rows top-down. Alpha is dropped: the window is opaque.
  std::vector<unsigned char> rgb(std::size_t(width) * std::size_t(height) * 3);
  for (int y = 0; y < height; ++y) {
    const unsigned char* src = &rgba[std::size_t(height - 1 - y) * std::size_t(width) * 4];
    unsigned char* dst = &rgb[std::size_t(y) * std::size_t(width) * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  if (!stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3))
    throw eng::Error("could not write the screenshot " + file.string());
}

}  // namespace platform
