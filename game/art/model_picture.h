#pragma once
// Renders a mesh into a rectangle of a texture on the CPU, so a picture of a 3D model (the
// scraper tiers on the Buy button and the rewards) exists without a GPU and matches the model
// exactly: a three-quarter view, fitted to the cell, lit by one light, vertex colours times the
// tint, 2 x 2 supersampled, with a dark outline round the silhouette.
#include "engine/base/math.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

struct ModelView {
  float yawDegrees = -28;    // turn about y before the tilt
  float pitchDegrees = 18;   // tilt towards the viewer, seeing the top
  float margin = 0.1f;       // of the cell, on every side
  float outlinePixels = 3;
};

void DrawModelPicture(const eng::Mesh& mesh, eng::Color tint, eng::Texture& target, int x, int y, int w, int h,
                      const ModelView& view = {});
