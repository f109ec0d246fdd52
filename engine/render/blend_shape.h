#pragma once
// A named target shape of a mesh: per-vertex offsets reached at weight 100.
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace eng {

struct BlendShape {
  std::string name;
  std::vector<Vec3> deltaVertices;  // one per mesh vertex
  std::vector<Vec3> deltaNormals;   // empty, or one per mesh vertex
};

}  // namespace eng
