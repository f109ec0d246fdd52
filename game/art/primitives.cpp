/*
 * Builds a cube mesh whose faces share eight corners, and a material with its colour set.
 */
#include "game/art/primitives.h"

#include <memory>

eng::MeshPtr MakeCube() {
  auto mesh = std::make_shared<eng::Mesh>("Cube");
  // Corner i sits at x = bit 0, y = bit 1, z = bit 2 of i.
  for (int i = 0; i < 8; ++i)
    mesh->vertices.push_back({(i & 1) - 0.5f, ((i >> 1) & 1) - 0.5f, ((i >> 2) & 1) - 0.5f});
  // Clockwise seen from outside: 0, 2, 3 runs bottom left, top left, top right on the -z side.
  mesh->indices = {0, 2, 3, 0, 3, 1, 5, 7, 6, 5, 6, 4, 4, 6, 2, 4, 2, 0,
                   1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3};
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

eng::MaterialPtr MakeMaterial(const char* name, eng::Color color) {
  auto m = std::make_shared<eng::Material>(name);
  m->SetColor(color);
  return m;
}
