/*
 * Paints antialiased shapes described by signed distance functions, negative inside, into one cell
 * of a texture. The shape functions return closures that Union, Subtract and Intersect combine;
 * Fill and FillGradient hand them to Paint, which lays each over the earlier ones, so call order
 * is layer order. Layers build up in a private float buffer with colour premultiplied by alpha.
 * The target sees nothing until Finish converts that buffer to bytes.
 */
#include "game/art/vector_painter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr eng::Color kEmpty{0.08f, 0.07f, 0.10f, 0};

float Len(eng::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

VectorPainter::VectorPainter(eng::Texture& target, int x, int y, int w, int h)
    : target_(target), x_(x), y_(y), w_(w), h_(h), rgba_(std::size_t(w) * std::size_t(h) * 4, 0.0f) {
  // The shorter side spans -1 to 1 with the origin in the middle: a 128 x 64 cell has 32 pixels a
  // unit and an extent of (2, 1). Both sides must be above zero, since the extent divides by this.
  unitPixels_ = float(std::min(w, h)) * 0.5f;
  extent_ = {float(w) * 0.5f / unitPixels_, float(h) * 0.5f / unitPixels_};
}

void VectorPainter::Paint(const Distance& distance, float grow,
                          const std::function<eng::Color(eng::Vec2)>& color) {
  const float pixel = 1.0f / unitPixels_;
  auto at = [&](float px, float py) { return eng::Vec2{px * pixel - extent_.x, py * pixel - extent_.y}; };
  // Blocks of 8 x 8 pixels: the distance at a block's centre bounds it (every distance here is
  // exact or an underestimate), so blocks far outside are skipped and blocks deep inside need
  // no per-pixel distance.
  constexpr int kBlock = 8;
  // Half a block's diagonal, about 5.66 pixels, plus one pixel to spare for the soft edge.
  // Distance changes no faster than position, so beyond this the whole block lies on one side.
  const float reach = float(kBlock) * 0.7072f * pixel + pixel;
  for (int by = 0; by < h_; by += kBlock) {
    for (int bx = 0; bx < w_; bx += kBlock) {
      const int ex = std::min(bx + kBlock, w_), ey = std::min(by + kBlock, h_);
      const float centre = distance(at(float(bx + ex) * 0.5f, float(by + ey) * 0.5f)) - grow;
      if (centre > reach) continue;
      const bool solid = centre < -reach;
      for (int py = by; py < ey; ++py) {
        for (int px = bx; px < ex; ++px) {
          const eng::Vec2 p = at(float(px) + 0.5f, float(py) + 0.5f);
          // Coverage of a one-pixel-wide edge: 1 inside, 0 outside, linear across the edge.
          const float cover = solid ? 1.0f : std::clamp(0.5f - (distance(p) - grow) / pixel, 0.0f, 1.0f);
          // A centre exactly on the edge has cover 0.5, one a quarter pixel inside 0.75.
          if (cover <= 0) continue;
          const eng::Color c = color(p);
          const float a = c.a * cover;
          float* out = &rgba_[(std::size_t(py) * std::size_t(w_) + std::size_t(px)) * 4];
          // The new layer goes over the old: alpha 0.5 painted twice gives 0.5 + 0.5 * 0.5 = 0.75.
          out[0] = c.r * a + out[0] * (1 - a);
          out[1] = c.g * a + out[1] * (1 - a);
          out[2] = c.b * a + out[2] * (1 - a);
          out[3] = a + out[3] * (1 - a);
        }
      }
    }
  }
}

void VectorPainter::Fill(const Distance& distance, eng::Color color, float grow) {
  Paint(distance, grow, [color](eng::Vec2) { return color; });
}

// The ramp runs over the cell's height, not the shape's: a shape filling only the middle half
// shows t from 0.25 to 0.75.
void VectorPainter::FillGradient(const Distance& distance, eng::Color bottom, eng::Color top, float grow) {
  const float span = extent_.y;
  Paint(distance, grow, [&](eng::Vec2 p) {
    const float t = std::clamp((p.y + span) / (2 * span), 0.0f, 1.0f);
    return eng::Color{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                      bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t};
  });
}

// Dividing by alpha turns premultiplied colour back into straight: 0.4 stored at alpha 0.5 becomes
// 0.8. The cell's old pixels are overwritten, not blended.
void VectorPainter::Finish() {
  for (int py = 0; py < h_; ++py) {
    for (int px = 0; px < w_; ++px) {
      const float* in = &rgba_[(std::size_t(py) * std::size_t(w_) + std::size_t(px)) * 4];
      const float a = in[3];
      // Empty pixels take the outline's dark colour at alpha 0, so filtering the rim blends
      // into the outline rather than into a light fringe.
      const eng::Color c = a > 1e-4f ? eng::Color{in[0] / a, in[1] / a, in[2] / a, a} : kEmpty;
      const std::size_t i = (std::size_t(y_ + py) * std::size_t(target_.width) + std::size_t(x_ + px)) * 4;
      target_.pixels[i + 0] = std::uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
      target_.pixels[i + 1] = std::uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
      target_.pixels[i + 2] = std::uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
      target_.pixels[i + 3] = std::uint8_t(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f);
    }
  }
  target_.MarkChanged();
}

VectorPainter::Distance VectorPainter::Circle(eng::Vec2 center, float radius) {
  return [=](eng::Vec2 p) { return Len(p - center) - radius; };
}

VectorPainter::Distance VectorPainter::Box(eng::Vec2 center, eng::Vec2 half, float corner, float degrees) {
  // The point is turned backwards instead of the box forwards, so positive degrees turn the box
  // counter-clockwise with y up.
  const float a = -degrees * 0.01745329f, cs = std::cos(a), sn = std::sin(a);
  return [=](eng::Vec2 p) {
    eng::Vec2 q = p - center;
    q = {q.x * cs - q.y * sn, q.x * sn + q.y * cs};
    // half includes the rounding. With half (1, 0.5) and corner 0.2, the point (1, 0) gives d =
    // (0.2, -0.3) and distance 0, while (1, 0.5) comes out 0.08 outside.
    const eng::Vec2 d{std::fabs(q.x) - half.x + corner, std::fabs(q.y) - half.y + corner};
    const eng::Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Len(outside) + std::min(std::max(d.x, d.y), 0.0f) - corner;
  };
}

VectorPainter::Distance VectorPainter::Segment(eng::Vec2 a, eng::Vec2 b, float radius) {
  return [=](eng::Vec2 p) {
    const eng::Vec2 pa = p - a, ba = b - a;
    const float dd = ba.x * ba.x + ba.y * ba.y;
    // Clamping to the ends rounds them off; when a equals b, h is 0 and the shape is a circle.
    const float h = dd > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / dd, 0.0f, 1.0f) : 0.0f;
    return Len(pa - ba * h) - radius;
  };
}

VectorPainter::Distance VectorPainter::Polygon(std::vector<eng::Vec2> v) {
  // Exact distance to the edges, signed by the even-odd crossing rule.
  return [v = std::move(v)](eng::Vec2 p) {
    const std::size_t n = v.size();
    if (n < 3) return 1e9f;
    float d = 1e9f;
    bool inside = false;
    // j trails i, starting at the last point, so the outline closes itself.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const eng::Vec2 e = v[j] - v[i], w = p - v[i];
      const float ee = e.x * e.x + e.y * e.y;
      const float h = ee > 0 ? std::clamp((w.x * e.x + w.y * e.y) / ee, 0.0f, 1.0f) : 0.0f;
      d = std::min(d, Len(w - e * h));
      // The strict comparison on both ends counts a corner at the point's height once and skips
      // level edges, which would divide by zero.
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return inside ? -d : d;
  };
}

VectorPainter::Distance VectorPainter::Ring(eng::Vec2 center, float radius, float halfWidth) {
  // radius is the middle of the band: 0.6 with halfWidth 0.1 covers 0.5 to 0.7.
  return [=](eng::Vec2 p) { return std::fabs(Len(p - center) - radius) - halfWidth; };
}

VectorPainter::Distance VectorPainter::Union(Distance a, Distance b) {
  return [a = std::move(a), b = std::move(b)](eng::Vec2 p) { return std::min(a(p), b(p)); };
}

VectorPainter::Distance VectorPainter::Subtract(Distance a, Distance b) {
  // Negating b swaps its inside and outside, so only points in a and outside b stay negative.
  return [a = std::move(a), b = std::move(b)](eng::Vec2 p) { return std::max(a(p), -b(p)); };
}

VectorPainter::Distance VectorPainter::Intersect(Distance a, Distance b) {
  return [a = std::move(a), b = std::move(b)](eng::Vec2 p) { return std::max(a(p), b(p)); };
}
