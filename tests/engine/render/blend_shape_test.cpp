#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/render/skinned_mesh_renderer.h"

using namespace eng;

namespace {
MeshPtr Face() {
  auto m = std::make_shared<Mesh>("front");
  m->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  m->indices = {0, 1, 2};
  m->RecalculateNormals();
  m->AddBlendShape("bulge", {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  m->AddBlendShape("peel", {{0, 0, 0}, {0, -1, 0}, {0, -1, 2}});
  return m;
}
}  // namespace

TEST(BlendShapes, WeightsClampToZeroToHundred) {
  Engine engine;
  auto& smr = engine.scene().CreateObject("f").AddComponent<SkinnedMeshRenderer>(Face(), nullptr);
  struct Case {
    float in, out;
  };
  for (Case c : {Case{50, 50}, Case{-5, 0}, Case{250, 100}, Case{100, 100},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    smr.SetBlendShapeWeight(1, c.in);
    EXPECT_EQ(smr.GetBlendShapeWeight(1), c.out) << c.in;
  }
  EXPECT_EQ(smr.GetBlendShapeWeight(0), 0);
  EXPECT_THROW(smr.SetBlendShapeWeight(2, 10), IndexError);
  EXPECT_THROW(smr.GetBlendShapeWeight(-1), IndexError);
}

TEST(BlendShapes, DeformedVerticesAddWeightedDeltas) {
  Engine engine;
  auto& smr = engine.scene().CreateObject("f").AddComponent<SkinnedMeshRenderer>(Face(), nullptr);
  EXPECT_EQ(smr.deformedVertices()[2], Vec3(1, 1, 0));  // all weights 0: the mesh as is
  smr.SetBlendShapeWeight(0, 10);
  smr.SetBlendShapeWeight(1, 50);
  const auto& v = smr.deformedVertices();
  EXPECT_NEAR(v[0].z, -0.1f, 1e-6f);
  EXPECT_NEAR(v[1].y, 0.5f, 1e-6f);
  EXPECT_NEAR(v[2].z, -0.1f + 1.0f, 1e-6f);
  // The shared mesh itself is untouched.
  EXPECT_EQ(smr.sharedMesh()->vertices[2], Vec3(1, 1, 0));
  // The cache follows later weight changes.
  smr.SetBlendShapeWeight(1, 0);
  EXPECT_NEAR(smr.deformedVertices()[1].y, 1.0f, 1e-6f);
}

TEST(BlendShapes, TwoRenderersOfOneMeshDeformApart) {
  Engine engine;
  MeshPtr mesh = Face();
  auto& a = engine.scene().CreateObject("a").AddComponent<SkinnedMeshRenderer>(mesh, nullptr);
  auto& b = engine.scene().CreateObject("b").AddComponent<SkinnedMeshRenderer>(mesh, nullptr);
  a.SetBlendShapeWeight(0, 100);
  EXPECT_NEAR(a.deformedVertices()[0].z, -1, 1e-6f);
  EXPECT_NEAR(b.deformedVertices()[0].z, 0, 1e-6f);
}

TEST(BlendShapes, NoMeshMeansNoShapes) {
  Engine engine;
  auto& smr = engine.scene().CreateObject("f").AddComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(smr.blendShapeCount(), 0);
  EXPECT_THROW(smr.SetBlendShapeWeight(0, 1), IndexError);
  EXPECT_TRUE(smr.deformedVertices().empty());
}

// A renderer redraws a surface only when its stamp moves: every change of look must move it,
// and a weight set again to what it was must not (the game resets rest weights every frame).
TEST(BlendShapes, DeformStampMovesOnlyWhenTheLookChanges) {
  Engine engine;
  auto& a = engine.scene().CreateObject("a").AddComponent<SkinnedMeshRenderer>(Face(), nullptr);
  auto& b = engine.scene().CreateObject("b").AddComponent<SkinnedMeshRenderer>(Face(), nullptr);
  EXPECT_NE(a.deformStamp(), b.deformStamp());  // fresh renderers never read as each other
  std::uint64_t seen = a.deformStamp();
  a.SetBlendShapeWeight(0, 30);
  EXPECT_NE(a.deformStamp(), seen);
  seen = a.deformStamp();
  a.SetBlendShapeWeight(0, 30);
  a.SetBlendShapeWeight(1, -4);  // clamps to the 0 it already was
  EXPECT_EQ(a.deformStamp(), seen);
  EXPECT_EQ(a.weights(), (std::vector<float>{30, 0}));
  a.SetMesh(Face());
  EXPECT_NE(a.deformStamp(), seen);
  EXPECT_EQ(a.weights(), (std::vector<float>{0, 0}));
  // A copy deforms alike, so it may share what was drawn for the original.
  a.SetBlendShapeWeight(1, 70);
  GameObject& copy = engine.scene().Instantiate(a.gameObject());
  const auto* c = copy.GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->deformStamp(), a.deformStamp());
  EXPECT_EQ(c->weights(), a.weights());
}
