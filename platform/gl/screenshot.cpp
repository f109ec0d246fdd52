#include "platform/gl/screenshot.h"

#include <GLES3/gl3.h>
#include <zlib.h>

#include <cstdlib>

namespace {

// zlib's fastest level in place of stb's own deflate, several times slower at any level: a
// test's screenshot is read once, and the first frame of a --screenshot run waits for it.
unsigned char* Deflate(unsigned char* data, int length, int* outLength, int /*quality*/) {
  uLongf size = compressBound(uLong(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));  // stb frees it with free()
  if (!out || compress2(out, &size, data, uLong(length), Z_BEST_SPEED) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = int(size);
  return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS Deflate
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/base/atomic_file.h"
#include "engine/base/errors.h"

namespace platform {

FramePixels ReadFramebuffer(int width, int height) {
  if (width <= 0 || height <= 0) throw eng::Error("cannot read an empty framebuffer");
  std::vector<unsigned char> rgba(std::size_t(width) * std::size_t(height) * 4);
  while (glGetError() != GL_NO_ERROR) {}  // earlier errors are not this read's
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) throw eng::Error("reading the framebuffer failed");
  // GL rows run bottom-up; PNG rows top-down. Alpha is dropped: the window is opaque.
  FramePixels out{width, height, std::vector<unsigned char>(std::size_t(width) * std::size_t(height) * 3)};
  for (int y = 0; y < height; ++y) {
    const unsigned char* src = &rgba[std::size_t(height - 1 - y) * std::size_t(width) * 4];
    unsigned char* dst = &out.rgb[std::size_t(y) * std::size_t(width) * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return out;
}

void SavePng(const std::filesystem::path& file, const FramePixels& pixels) {
  // One filter for every row rather than the best of five tried on each.
  stbi_write_force_png_filter = 1;  // each pixel less its left neighbour: flat runs pack well
  // Packed in memory, then written all or nothing, never through a link (engine/base/atomic_file.h).
  std::string png;
  auto sink = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
  };
  if (pixels.width <= 0 || pixels.height <= 0 ||
      !stbi_write_png_to_func(sink, &png, pixels.width, pixels.height, 3, pixels.rgb.data(), pixels.width * 3))
    throw eng::Error("could not write the screenshot " + file.string());
  const std::string error = eng::WriteFileAtomically(file, png);
  if (!error.empty()) throw eng::Error("could not write the screenshot " + file.string() + ": " + error);
}

}  // namespace platform
