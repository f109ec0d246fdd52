#pragma once
// Paints anti-aliased vector shapes into a rectangle of a texture: each shape is a signed
// distance function (negative inside), so its edge is smooth at the cell's resolution and the
// same code draws any size. Coordinates run -1..1 across the cell's shorter side, y up, origin
// at the cell's centre. Shapes are composited in call order ("over"); Finish() writes the cell.
#include <functional>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/texture.h"

class VectorPainter {
 public:
  using Distance = std::function<float(eng::Vec2)>;

  // The cell [x, x + w) x [y, y + h) of `target` (pixels, rows bottom up).
  VectorPainter(eng::Texture& target, int x, int y, int w, int h);

  // Half the cell's extent in painter units along x and y (1 on the shorter side).
  eng::Vec2 extent() const { return extent_; }

  // Fills where `distance` < 0; `grow` widens the shape (an outline drawn under it).
  void Fill(const Distance& distance, eng::Color color, float grow = 0);
  // A vertical gradient fill: `bottom` at y = -extent, `top` at +extent.
  void FillGradient(const Distance& distance, eng::Color bottom, eng::Color top, float grow = 0);
  // Writes the painted pixels into the target (straight alpha).
  void Finish();

  // --- distance functions ---
  static Distance Circle(eng::Vec2 center, float radius);
  static Distance Box(eng::Vec2 center, eng::Vec2 half, float corner = 0, float degrees = 0);
  static Distance Segment(eng::Vec2 a, eng::Vec2 b, float radius);
  static Distance Polygon(std::vector<eng::Vec2> points);
  static Distance Ring(eng::Vec2 center, float radius, float halfWidth);
  static Distance Union(Distance a, Distance b);
  static Distance Subtract(Distance a, Distance b);   // a without b
  static Distance Intersect(Distance a, Distance b);

 private:
  void Paint(const Distance& distance, float grow, const std::function<eng::Color(eng::Vec2)>& color);

  eng::Texture& target_;
  int x_, y_, w_, h_;
  float unitPixels_;              // pixels per painter unit
  eng::Vec2 extent_;
  std::vector<float> rgba_;       // premultiplied, row by row from the bottom
};
