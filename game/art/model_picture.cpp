/*
 * Rasterises a triangle mesh in software. The vertices are turned into view space and fitted to
 * the cell, then each triangle is filled with one flat shade into depth and colour buffers kSuper
 * times the cell's size. Alpha in the colour buffer marks what the mesh covers, and a widened copy
 * of that mask places the outline. Only the last loop writes to the target, so the early return
 * leaves it as it was.
 */
#include "game/art/model_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kSuper = 2;
constexpr eng::Color kOutline{0.08f, 0.07f, 0.10f, 1};

}  // namespace

void DrawModelPicture(const eng::Mesh& mesh, eng::Color tint, eng::Texture& target, int x, int y, int w, int h,
                      const ModelView& view) {
  // The right-hand turn acts first: yaw about the model's y axis, then the tilt, which therefore
  // leans towards the viewer at every yaw.
  const eng::Quat turn = eng::Euler(view.pitchDegrees, 0, 0) * eng::Euler(0, view.yawDegrees, 0);
  // View space: x right, y up, z away from the viewer (left-handed, like the world).
  std::vector<eng::Vec3> p(mesh.vertices.size());
  eng::Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (std::size_t i = 0; i < p.size(); ++i) {
    p[i] = turn * mesh.vertices[i];
    lo = glm::min(lo, p[i]);
    hi = glm::max(hi, p[i]);
  }
  // lo and hi are real bounds only once a vertex has been seen, so an empty mesh has to stop
  // before they are used.
  if (p.empty() || w <= 0 || h <= 0) return;
  const int sw = w * kSuper, sh = h * kSuper;
  const float usableW = float(sw) * (1 - 2 * view.margin), usableH = float(sh) * (1 - 2 * view.margin);
  // The tighter axis sets one scale for both, which keeps the proportions. A cell 100 wide with
  // margin 0.1 has 200 samples, 160 of them usable, so a model 2 units wide allows 80 samples a
  // unit. The 1e-6 floor avoids dividing by zero for a model without width or height.
  const float scale = std::min(usableW / std::max(hi.x - lo.x, 1e-6f), usableH / std::max(hi.y - lo.y, 1e-6f));
  const eng::Vec3 mid = (lo + hi) * 0.5f;
  auto toScreen = [&](eng::Vec3 v) {
    return eng::Vec3{(v.x - mid.x) * scale + float(sw) * 0.5f, (v.y - mid.y) * scale + float(sh) * 0.5f, v.z};
  };

  std::vector<float> depth(std::size_t(sw) * std::size_t(sh), std::numeric_limits<float>::max());
  std::vector<eng::Color> colour(std::size_t(sw) * std::size_t(sh), eng::Color{0, 0, 0, 0});
  const eng::Vec3 toLight = glm::normalize(eng::Vec3{-0.45f, 0.75f, -0.5f});
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    if (ia >= p.size() || ib >= p.size() || ic >= p.size()) continue;
    const eng::Vec3 a = toScreen(p[ia]), b = toScreen(p[ib]), c = toScreen(p[ic]);
    eng::Vec3 n = glm::cross(p[ib] - p[ia], p[ic] - p[ia]);
    const float len = glm::length(n);
    if (len < 1e-9f) continue;
    n /= len;
    if (n.z > 0) n = -n;  // face the viewer, whichever way the triangle is wound
    // A face square to the viewer has n = (0, 0, -1) and gets a light of about 0.77; one facing
    // the light gets 1.10, which is why shade is clamped to 1.
    const float light = 0.45f + 0.65f * std::max(glm::dot(n, toLight), 0.0f);
    eng::Color base = tint;
    if (!mesh.colors.empty() && mesh.colors.size() == mesh.vertices.size()) {
      const eng::Color ca = mesh.colors[ia], cb = mesh.colors[ib], cc = mesh.colors[ic];
      base = {tint.r * (ca.r + cb.r + cc.r) / 3, tint.g * (ca.g + cb.g + cc.g) / 3, tint.b * (ca.b + cb.b + cc.b) / 3,
              1};
    }
    const eng::Color shade{std::min(base.r * light, 1.0f), std::min(base.g * light, 1.0f),
                           std::min(base.b * light, 1.0f), 1};
    // Twice the signed area. Its sign follows the winding and cancels out in w0 and w1, so both
    // windings fill; near zero the triangle is seen edge-on and has nothing to fill.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-9f) continue;
    const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(sw - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(sh - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int py = y0; py <= y1; ++py) {
      for (int px = x0; px <= x1; ++px) {
        const float fx = float(px) + 0.5f, fy = float(py) + 0.5f;
        const float w0 = ((b.x - fx) * (c.y - fy) - (b.y - fy) * (c.x - fx)) / area;
        const float w1 = ((c.x - fx) * (a.y - fy) - (c.y - fy) * (a.x - fx)) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * a.z + w1 * b.z + w2 * c.z;
        const std::size_t i = std::size_t(py) * std::size_t(sw) + std::size_t(px);
        // Smaller z is nearer; at equal depth the triangle drawn first stays.
        if (z >= depth[i]) continue;
        depth[i] = z;
        colour[i] = shade;
      }
    }
  }

  // The outline: every empty sample within the outline's reach of a covered one (a square
  // reach, dilated along x then y: cheap, and round enough at this size).
  const int reach = std::max(1, int(std::lround(view.outlinePixels * kSuper)));
  // The default 3 pixels give a reach of 6 samples. Spreading along x into wide, then along y into
  // grown, checks at most 13 samples a pass instead of 169 for the full square.
  std::vector<std::uint8_t> covered(colour.size()), wide(colour.size()), grown(colour.size());
  for (std::size_t i = 0; i < colour.size(); ++i) covered[i] = colour[i].a > 0;
  for (int py = 0; py < sh; ++py)
    for (int px = 0; px < sw; ++px) {
      std::uint8_t any = 0;
      for (int dx = std::max(0, px - reach); dx <= std::min(sw - 1, px + reach) && !any; ++dx)
        any = covered[std::size_t(py) * std::size_t(sw) + std::size_t(dx)];
      wide[std::size_t(py) * std::size_t(sw) + std::size_t(px)] = any;
    }
  for (int py = 0; py < sh; ++py)
    for (int px = 0; px < sw; ++px) {
      std::uint8_t any = 0;
      for (int dy = std::max(0, py - reach); dy <= std::min(sh - 1, py + reach) && !any; ++dy)
        any = wide[std::size_t(dy) * std::size_t(sw) + std::size_t(px)];
      grown[std::size_t(py) * std::size_t(sw) + std::size_t(px)] = any;
    }
  std::vector<eng::Color> outlined = colour;
  for (std::size_t i = 0; i < colour.size(); ++i)
    if (!covered[i] && grown[i]) outlined[i] = kOutline;

  // Down-sample into the target, straight alpha.
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      // Colours are summed weighted by alpha and divided by the alpha sum, so empty samples thin
      // the pixel without tinting it: two outline samples and two empty ones give the pure outline
      // colour at alpha 128.
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSuper; ++sy)
        for (int sx = 0; sx < kSuper; ++sx) {
          const eng::Color c = outlined[std::size_t(py * kSuper + sy) * std::size_t(sw) + std::size_t(px * kSuper + sx)];
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      // The cell must lie wholly inside the target, whose pixels already hold 4 bytes each.
      const std::size_t o = (std::size_t(y + py) * std::size_t(target.width) + std::size_t(x + px)) * 4;
      const float n = float(kSuper * kSuper);
      const bool empty = a <= 0;
      target.pixels[o + 0] = std::uint8_t(std::clamp(empty ? kOutline.r : r / a, 0.0f, 1.0f) * 255 + 0.5f);
      target.pixels[o + 1] = std::uint8_t(std::clamp(empty ? kOutline.g : g / a, 0.0f, 1.0f) * 255 + 0.5f);
      target.pixels[o + 2] = std::uint8_t(std::clamp(empty ? kOutline.b : b / a, 0.0f, 1.0f) * 255 + 0.5f);
      target.pixels[o + 3] = std::uint8_t(std::clamp(a / n, 0.0f, 1.0f) * 255 + 0.5f);
    }
  target.MarkChanged();
}
