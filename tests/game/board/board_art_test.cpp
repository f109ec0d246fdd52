// The board's procedural looks: valid meshes, faces that look outwards, levels told apart.
#include "game/art/board_art.h"

#include <gtest/gtest.h>

#include <set>

#include "game/art/mesh_builder.h"

TEST(BoardArt, BoxFacesAreWoundToLookOutwards) {
  // The centre is away from the origin, so the test must measure from it rather than from zero.
  const eng::Vec3 center{1, 2, 3};
  for (eng::Quat turn : {eng::kIdentity, eng::Euler(30, 45, 60)}) {
    const eng::MeshPtr mesh = MeshBuilder().AddBox(center, {2, 1, 0.5f}, {1, 0, 0, 1}, turn).Build("box");
    // Six faces with four vertices each, not eight shared corners, so that each face has its own
    // normals; two triangles per face make 12.
    ASSERT_EQ(mesh->vertexCount(), 24);
    ASSERT_EQ(mesh->triangleCount(), 12);
    for (int i = 0; i < mesh->vertexCount(); ++i)
      EXPECT_GT(glm::dot(mesh->normals[std::size_t(i)], mesh->vertices[std::size_t(i)] - center), 0.0f) << i;
  }
  const eng::MeshPtr quad = MeshBuilder().AddQuad({0, 0, 0}, {1, 1}, {1, 1, 1, 1}).Build("quad");
  EXPECT_LT(quad->normals[0].z, -0.99f);  // towards a camera looking along +z
}

TEST(BoardArt, EveryScraperLevelHasItsOwnShapeAndColour) {
  // Sets drop duplicates, so sizes equal to the number of levels at the end prove that no two
  // levels share a vertex count or a colour.
  std::set<int> vertexCounts;
  std::set<std::tuple<float, float, float>> colours;
  float lastWidth = 0;
  for (int level = 1; level <= kScraperModelCount; ++level) {
    const eng::MeshPtr mesh = ScraperModelMesh(level);
    EXPECT_NO_THROW(mesh->Validate());
    vertexCounts.insert(mesh->vertexCount());
    const eng::Color c = ScraperMaterial(level)->color();
    colours.insert({c.r, c.g, c.b});
    const float width = mesh->bounds().size().x;
    // Strictly greater than the level before, starting from 0, so an empty mesh at level 1 fails
    // as well.
    EXPECT_GT(width, lastWidth) << level;  // the blade widens with the level
    EXPECT_LT(width, 2.0f) << level;       // and stays within its cell
    lastWidth = width;
  }
  EXPECT_EQ(vertexCounts.size(), std::size_t(kScraperModelCount));
  EXPECT_EQ(colours.size(), std::size_t(kScraperModelCount));
  for (const eng::MeshPtr& m : {GiftMesh(), CellMesh(1.8f), TrashBinMesh(), TrashIconMesh()})
    EXPECT_NO_THROW(m->Validate());
}
