#pragma once
// The plainest shapes, for the demo scenes of the stand-alone modules.
#include "engine/base/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

// A unit cube centred on its origin.
eng::MeshPtr MakeCube();
// A material of one colour.
eng::MaterialPtr MakeMaterial(const char* name, eng::Color color);
