#pragma once
// TextureCollection: the block textures in BlockType order, entry k being the look of kind k, so
// a number in a level table is at once an index into `textures` and a BlockType value.
// A texture is named by its asset name; the renderer resolves names to pictures. An empty name
// stands for "no texture" (an empty cell of a level table).
#include <string>
#include <vector>

using Texture = std::string;

struct TextureCollection {
  std::vector<Texture> textures;

  // Index of the first entry equal to `texture`, or -1.
  int IndexOf(const Texture& texture) const {
    for (std::size_t i = 0; i < textures.size(); ++i)
      if (textures[i] == texture) return static_cast<int>(i);
    return -1;
  }
};
