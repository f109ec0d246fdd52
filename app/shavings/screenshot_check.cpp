// Checks the pictures a window script took:
//   shavings_screenshot_check ANSWERS FOLDER   every "screenshot" answer in the answer lines
//   shavings_screenshot_check --png FILE W H   one picture: its size and more than one colour
// For each screenshot answer: the PNG has the answered size and is not one flat colour, no
// listed picture is a flat white rectangle, and every listed label shows text (its rectangle
// holds the strong light-dark contrast of a glyph and its outline). Prints one line a picture.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;  // top row first
  float Luma(int x, int y) const {  // x, y from the bottom left, like the answers' rectangles
    const unsigned char* p = &rgb[(std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 3];
    return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
  }
  bool White(int x, int y) const {
    const unsigned char* p = &rgb[(std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 3];
    return p[0] >= 245 && p[1] >= 245 && p[2] >= 245;
  }
};

bool Load(const std::string& file, Picture& out) {
  int channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &out.w, &out.h, &channels, 3);
  if (!pixels) {
    std::fprintf(stderr, "%s: not a readable image (%s)\n", file.c_str(), stbi_failure_reason());
    return false;
  }
  out.rgb.assign(pixels, pixels + std::size_t(out.w) * std::size_t(out.h) * 3);
  stbi_image_free(pixels);
  return true;
}

std::size_t Colours(const Picture& p) {
  std::set<unsigned> colours;
  for (std::size_t i = 0; i + 2 < p.rgb.size() && colours.size() < 64; i += 3)
    colours.insert(unsigned(p.rgb[i]) << 16 | unsigned(p.rgb[i + 1]) << 8 | p.rgb[i + 2]);
  return colours.size();
}

// The part of a rectangle [x, y, w, h] inside the picture, in whole pixels.
struct Box {
  int x0, y0, x1, y1;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
Box Clip(const Picture& p, const nlohmann::json& r) {
  const float x = r[0], y = r[1], w = r[2], h = r[3];
  return {std::max(0, int(x + 0.5f)), std::max(0, int(y + 0.5f)), std::min(p.w, int(x + w)), std::min(p.h, int(y + h))};
}

// A picture drawn as a flat white rectangle: nearly every pixel of it white.
bool FlatWhite(const Picture& p, const Box& b) {
  long white = 0, all = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x, ++all) white += p.White(x, y);
  return all > 0 && white * 100 >= all * 92;
}

// Text drawn in a rectangle: glyphs and their contrasting outline give both clearly light and
// clearly dark pixels, a luminance spread no flat background has.
bool HasText(const Picture& p, const Box& b) {
  std::vector<float> l;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) l.push_back(p.Luma(x, y));
  if (l.size() < 16) return true;  // too small to judge
  std::sort(l.begin(), l.end());
  const float dark = l[l.size() / 100], light = l[l.size() * 99 / 100];
  return light - dark >= 0.35f;
}

int CheckAnswers(const std::string& answers, const std::string& folder) {
  std::ifstream in(answers);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", answers.c_str());
    return 2;
  }
  int pictures = 0, failures = 0;
  std::string line;
  while (std::getline(in, line)) {
    const nlohmann::json a = nlohmann::json::parse(line, nullptr, false);
    if (a.is_discarded() || !a.is_object()) continue;
    if (a.value("ok", true) == false) {
      std::fprintf(stderr, "a command failed: %s\n", line.c_str());
      ++failures;
      continue;
    }
    if (!a.contains("file") || !a.contains("images")) continue;
    ++pictures;
    const std::string file = folder + "/" + a["file"].get<std::string>();
    Picture p;
    if (!Load(file, p)) {
      ++failures;
      continue;
    }
    std::vector<std::string> faults;
    if (p.w != a["width"].get<int>() || p.h != a["height"].get<int>()) faults.push_back("wrong size");
    if (Colours(p) < 2) faults.push_back("one flat colour");
    for (const auto& image : a["images"]) {
      const Box b = Clip(p, image["rect"]);
      if (!b.empty() && FlatWhite(p, b))
        faults.push_back("picture " + image["name"].get<std::string>() + " (\"" + image["sprite"].get<std::string>() +
                         "\") is a flat white rectangle");
    }
    int labels = 0;
    for (const auto& label : a["labels"]) {
      const Box b = Clip(p, label["rect"]);
      if (b.empty() || label.value("covered", false)) continue;  // off screen, or under an open screen
      ++labels;
      if (!HasText(p, b))
        faults.push_back("label " + label["name"].get<std::string>() + " (\"" + label["text"].get<std::string>() +
                         "\") shows no text");
    }
    std::printf("%s: %dx%d, %zu pictures, %d labels: %s\n", file.c_str(), p.w, p.h, a["images"].size(), labels,
                faults.empty() ? "ok" : "FAILED");
    for (const std::string& f : faults) std::fprintf(stderr, "  %s: %s\n", file.c_str(), f.c_str());
    failures += !faults.empty();
  }
  if (pictures == 0) {
    std::fputs("no screenshot answers found\n", stderr);
    return 1;
  }
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--png") {
    Picture p;
    if (!Load(argv[2], p)) return 1;
    std::printf("%s: %dx%d, %zu%s distinct colours\n", argv[2], p.w, p.h, Colours(p), Colours(p) >= 64 ? "+" : "");
    if (p.w != std::atoi(argv[3]) || p.h != std::atoi(argv[4])) {
      std::fprintf(stderr, "expected %sx%s\n", argv[3], argv[4]);
      return 1;
    }
    return Colours(p) >= 2 ? 0 : 1;
  }
  if (argc == 3) return CheckAnswers(argv[1], argv[2]);
  std::fputs("usage: shavings_screenshot_check ANSWERS FOLDER | --png FILE WIDTH HEIGHT\n", stderr);
  return 2;
}
