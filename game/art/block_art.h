#pragma once
// The looks of the column blocks, made in code. Every kind has its own colour and a small
// pattern texture (grain, speckles, facets, veins), so the kinds of a column read at a glance.
//
// A look stands in the block's own frame: the block's origin is its top centre, and a block of
// length L fills the cell x in [-0.95, 0.95], y in [-2L, 0] (less a thin seam), behind the board
// plane z = 0 where the scrapers fall. Each look has two skinned surfaces:
//   Front - the slab that is peeled, facing the camera (-z). Blend shape 0 "Bulge" swells its
//           face (rest 10); blend shape 1 "Peel" rolls it down to its bottom edge (0 to 100).
//           Its material holds "_Texture" (the kind's texture) and "_Tiling" (1, L, 0, 0).
//   Back  - the body behind it. Blend shape 0 "Fill" brings its face forward to the slab
//           (rest 90), the scraped surface once the slab is gone: a peeled kind's body wears
//           the kind's inside (paler, grooved), so what was scraped shows.
// Special kinds carry their part in front of the slab: the gift box (a Gift), the chest, the
// line killer's charge (a LineKiller); the boss look's first child is the point the pile
// strikes the boss from.
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/level/texture_collection.h"
#include "game/scrape/block_type.h"
#include "game/scrape/data_of_blocks.h"

eng::Color BlockColor(BlockType type);          // the kind's colour; a value outside the kinds is grey
eng::Color BlockParticleColor(BlockType type);  // the colour of its scrape particles
// The kind's pattern, 32 x 32, named `name`.
std::shared_ptr<eng::Texture> BlockTexture(BlockType type, const std::string& name);
// What a peeled block of the kind shows once its slab is gone (its body's face), 32 x 32.
std::shared_ptr<eng::Texture> BlockScrapedTexture(BlockType type, const std::string& name);

eng::MeshPtr BlockFrontMesh(int length);  // length in block units, at least 1
eng::MeshPtr BlockBackMesh(int length);

// Builds one look per kind under `typesParent`, child k the look of kind k, each carrying its
// BlockRefs. Lengths come from `kinds` (a kind it lacks is 1 long); texture names from `textures`
// (a kind it lacks is named after the kind).
void BuildBlockLooks(eng::Scene& scene, eng::GameObject& typesParent, const DataOfBlocks& kinds,
                     const TextureCollection& textures);
// One empty, hidden place per kind under `typesParent`, named after the kind: a block's looks are
// copied into them as needed (Block::Look).
void BuildBlockLookPlaces(eng::Scene& scene, eng::GameObject& typesParent);

