/*
 * Checks the geometry a mesh derives from its arrays (normals, bounds and blend shape indices),
 * the errors raised when those arrays disagree, and pixel access in textures. Most of the mesh
 * tests start from one valid quad and change it, so a failure comes from that change alone.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

using namespace eng;

namespace {
// A unit quad in the z = 0 plane facing the default camera (which looks along +z).
Mesh Quad() {
  Mesh m("quad");
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // The winding sets the facing: for 0, 1, 2 the cross product (0,1,0) x (1,1,0) is (0,0,-1),
  // towards the viewer.
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}
}  // namespace

TEST(Mesh, RecalculatedNormalsOfAQuadFaceTheViewer) {
  Mesh m = Quad();
  m.RecalculateNormals();
  ASSERT_EQ(m.normals.size(), 4u);
  for (Vec3 n : m.normals) ExpectNear(n, {0, 0, -1});
}

TEST(Mesh, SmoothNormalsAverageTheFacesAVertexShares) {
  // Two faces folded at a right angle along the x axis: the floor (y = 0) and a wall (z = 0).
  Mesh m("fold");
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}};
  // Both triangles have the same area, so the shared vertices get (0,1,0) + (0,0,-1) scaled to
  // length 1, whether or not faces are weighted by area.
  m.indices = {0, 2, 1, 0, 4, 1};
  m.RecalculateNormals();
  ExpectNear(m.normals[2], {0, 1, 0});   // floor only
  ExpectNear(m.normals[4], {0, 0, -1});  // wall only
  const float h = 1 / std::sqrt(2.0f);
  ExpectNear(m.normals[0], {0, h, -h});  // shared edge: the average
  ExpectNear(m.normals[3], {0, 0, 0});   // in no triangle
}

TEST(Mesh, DegenerateTrianglesGiveZeroNormalsNotNaN) {
  Mesh m("line");
  // Points on one line give a zero cross product, and dividing that by its own length would yield
  // NaN.
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  m.indices = {0, 1, 2};
  m.RecalculateNormals();
  for (Vec3 n : m.normals) ExpectNear(n, {0, 0, 0});
}

TEST(Mesh, BoundsEncloseTheVertices) {
  Mesh m = Quad();
  m.vertices.push_back({-1, 0.5f, 2});
  // The new vertex needs a uv of its own, or the two counts would no longer match.
  m.uv.push_back({0, 0});
  m.RecalculateBounds();
  ExpectNear(m.bounds().min(), {-1, 0, 0});
  ExpectNear(m.bounds().max(), {1, 1, 2});
  EXPECT_TRUE(m.bounds().Contains({0, 0.5f, 1}));
  EXPECT_FALSE(m.bounds().Contains({0, 0.5f, 3}));
}

TEST(Mesh, InconsistentArraysAreDataErrors) {
  struct Case {
    const char* what;
    void (*spoil)(Mesh&);
  };
  // The quad has 4 vertices and 6 indices, so these cases leave index 4 out of range, 5 indices, 3
  // uvs, and 1 colour. Having no colours at all is valid, as the untouched quad shows.
  const Case cases[] = {
      {"index past the vertices", [](Mesh& m) { m.indices[4] = 4; }},
      {"not whole triangles", [](Mesh& m) { m.indices.pop_back(); }},
      {"uv count", [](Mesh& m) { m.uv.pop_back(); }},
      {"colour count", [](Mesh& m) { m.colors = {Color{}}; }},
  };
  for (const Case& c : cases) {
    Mesh m = Quad();
    c.spoil(m);
    EXPECT_THROW(m.Validate(), DataError) << c.what;
    EXPECT_THROW(m.RecalculateNormals(), DataError) << c.what;
  }
  Mesh m = Quad();
  // A blend shape needs one delta per vertex; here there is 1 for 4.
  EXPECT_THROW(m.AddBlendShape("short", {{0, 0, 0}}), DataError);
  EXPECT_NO_THROW(Quad().Validate());
}

TEST(Mesh, BlendShapesAreFoundByName) {
  Mesh m = Quad();
  const std::vector<Vec3> up(4, Vec3{0, 1, 0});
  EXPECT_EQ(m.AddBlendShape("bulge", up), 0);
  EXPECT_EQ(m.AddBlendShape("peel", up), 1);
  EXPECT_EQ(m.GetBlendShapeIndex("peel"), 1);
  // An unknown name answers -1 and does not throw.
  EXPECT_EQ(m.GetBlendShapeIndex("nope"), -1);
}

TEST(Mesh, TexturePixelsAreCheckedAndRoundTrip) {
  Texture t("checker", 2, 3, Color{0, 0, 0, 1});
  EXPECT_EQ(t.pixels.size(), 2u * 3u * 4u);
  const auto v = t.version();
  t.SetPixel(1, 2, Color{1, 0.5f, 0, 1});
  EXPECT_GT(t.version(), v);
  const Color c = t.GetPixel(1, 2);
  EXPECT_EQ(c.r, 1);
  // 0.5 falls between two steps of an 8-bit channel (127.5 of 255), so the value read back may be
  // off by up to one step.
  EXPECT_NEAR(c.g, 0.5f, 1.0f / 255);
  EXPECT_EQ(t.GetPixel(0, 0), (Color{0, 0, 0, 1}));
  // The width is 2, so x may only be 0 or 1.
  EXPECT_THROW(t.GetPixel(2, 0), IndexError);
  EXPECT_THROW(t.SetPixel(0, -1, Color{}), IndexError);
  EXPECT_THROW(Texture("bad", -1, 2), DataError);
}
