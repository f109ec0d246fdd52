#pragma once
// BlockClass: where the placement shuffle likes to put one texture's blocks.
#include "game/level/texture_collection.h"

struct BlockClass {
  Texture texture;                  // a texture of the collection
  float konum = 0;                  // preferred place in the depth order; smaller is nearer the top
  float rastgelelikKatsayisi = 0;   // half-width of the random jitter added to konum
};
