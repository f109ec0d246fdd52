#pragma once
// One live particle of a ParticleSystem (world space).
#include "engine/base/math.h"

namespace eng {

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  Color color{1, 1, 1, 1};
  float size = 1;
  float age = 0;       // seconds lived
  float lifetime = 1;  // seconds it lives in all
};

}  // namespace eng
