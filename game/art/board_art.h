#pragma once
// The looks of the merge board, made in code: the scraper's level models, the gift box, the
// cells and the trash. Every scraper level has its own colour and a shape that grows with it
// (wider blade, one more tooth per level, side fins from level 4, a crest from level 7, a
// crown at level 10), so neighbouring levels are told apart at a glance.
#include "engine/base/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

inline constexpr int kScraperModelCount = 10;

eng::Color ScraperColor(int level);            // level 1..kScraperModelCount (clamped)
eng::MeshPtr ScraperModelMesh(int level);      // centred on the scraper's origin, about 1.6 units across
eng::MaterialPtr ScraperMaterial(int level);   // "Scraper_L<level>", tinted ScraperColor(level)
eng::Color ScraperOutlineColor();

eng::MeshPtr GiftMesh();                       // a wrapped box with a ribbon and a bow
eng::MaterialPtr GiftMaterial();
eng::MeshPtr CellMesh(float width);            // a thin tile of the given side
eng::MaterialPtr CellMaterial();
eng::MeshPtr TrashBinMesh();                   // the bin with its lid
eng::MaterialPtr TrashBinMaterial();
eng::MeshPtr TrashIconMesh();                  // the flat picture in front of the bin
eng::MaterialPtr TrashIconMaterial(float alpha);
