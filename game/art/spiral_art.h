#pragma once
// The spiral shaving a scraper peels off a block, and the two column effects (the line
// killer's blast, a lost scraper's burst).
//
// Spiral template layout (what the column expects):
//   Spiral          root, placed in front of the scraper
//   └ Body          RigidBody: kinematic, no gravity, until the throw
//     └ Surface     SkinnedMeshRenderer (blend shape 0 "Curl": a flat strip rolled into the
//                   generator's opening spiral) and Animator (state "Grow": shape 0 from 0 to 100 over 1.5 s at
//                   speed 1). Material "Spiral": "_MainTex", "_SecondTex", "_BlendAmount",
//                   "_MainTexTiling", "_SecondTexTiling", "_Speed".
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

// A strip 1.6 wide; shape 0 curls it into an opening spiral, the curl the stand-alone spiral
// generator grows, rolled towards the viewer.
eng::MeshPtr SpiralMesh();
eng::GameObject& BuildSpiralTemplate(eng::Scene& scene, eng::GameObject* parent);
// A one-shot burst of `count` particles in `color`, played when a copy wakes and emitted over
// its first 0.2 s, from where the copy stands.
eng::GameObject& BuildBurstTemplate(eng::Scene& scene, eng::GameObject* parent, const char* name, eng::Color color,
                                    int count);

inline constexpr float kSpiralGrowSeconds = 1.5f;  // the growth at speed 1; the column sets 1.5 / d
