// Checks a screenshot: the PNG loads, has the expected size and is not one flat colour.
// usage: shavings_screenshot_check FILE WIDTH HEIGHT
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: shavings_screenshot_check FILE WIDTH HEIGHT\n", stderr);
    return 2;
  }
  const int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 3);
  if (!pixels) {
    std::fprintf(stderr, "%s: not a readable image (%s)\n", argv[1], stbi_failure_reason());
    return 1;
  }
  std::set<unsigned> colours;
  for (long i = 0; i < long(w) * h && colours.size() < 64; ++i)
    colours.insert(unsigned(pixels[i * 3]) << 16 | unsigned(pixels[i * 3 + 1]) << 8 | pixels[i * 3 + 2]);
  stbi_image_free(pixels);
  std::printf("%s: %dx%d, %s%zu distinct colours\n", argv[1], w, h, colours.size() >= 64 ? "at least " : "",
              colours.size());
  if (w != wantW || h != wantH) {
    std::fprintf(stderr, "expected %dx%d\n", wantW, wantH);
    return 1;
  }
  if (colours.size() < 2) {
    std::fputs("the picture is a single flat colour\n", stderr);
    return 1;
  }
  return 0;
}
