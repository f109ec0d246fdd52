#pragma once
// Grows a spiral shaving as a mesh, one segment a frame, while `scrape` is on: the strip built so
// far turns by `rotation` about its origin, is pushed out along y by a step that lengthens with
// time, and a new row is added at the origin, so the strip curls into an opening spiral.
// StopScraping() releases it as a physics object (capsule collider and body on the same object),
// which destroys itself `spiralLifeSpan` seconds later.
//
// The strip lies in the object's local space: x across (0 to 1), y along, z through (0 front
// face, `thickness` back face). The object carries a MeshRenderer (added when missing), whose
// material's "_BaseMap" texture scrolls; a CapsuleCollider (switched off until the release) and
// a RigidBody (no gravity, frozen, until the release).
#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

class MeshGenerator : public eng::Component {
 public:
  // Texture offset and tiling of a material texture, as the vector "<texture>_ST": x, y tiling
  // and z, w offset (the renderer reads it beside the texture).
  static constexpr const char* kBaseMap = "_BaseMap";
  static constexpr const char* kBaseMapST = "_BaseMap_ST";

  eng::MeshPtr mesh;                      // the generated mesh, given to the MeshRenderer
  std::vector<eng::Vec3> vertices;        // grown by 4 a frame
  std::vector<std::int32_t> triangles;    // three indices a triangle, grown by 12 a frame
  std::vector<eng::Vec2> uv;              // one per vertex
  eng::Ref<eng::Renderer> rend;
  float unitLength = 1;                   // height of the first segment and the base step
  float thickness = 0.1f;                 // distance between the front and back faces
  float extrusionSpeed = 10;              // divisor of the step's growth with time
  eng::Vec3 startingEulerAngles{0, 0, 0}; // world rotation at start, degrees
  eng::Vec3 rotationEulerAngles{0, 0, 0}; // turn applied to the strip every frame, degrees
  eng::Vec3 spiralVelocity{0, 0, 0};      // not used by these operations
  float spiralLifeSpan = 3;               // seconds a released spiral lives
  float scrollSpeed = 0.5f;               // texture scroll speed
  float tZero = 0;                        // game time the spiral started
  float tEnd = 0;                         // game time it was released
  bool scrape = false;                    // growing
  eng::Quat rotation{1, 0, 0, 0};         // the per-frame turn built from rotationEulerAngles

  // Start-up when created: world rotation, the mesh and its holder, the 8-vertex start, the clock.
  void Awake() override;
  // Scrolls the texture; grows while scraping, else destroys the object once its life is over.
  void Update() override;
  // Releases the spiral: detached (keeping its world placement), collider fitted and switched
  // on, body under gravity with a spin and a push. Logs "stopscraping".
  void StopScraping();

  // --- steps of the generator ---
  void CreateMesh();                                // the front and back rectangles of the first segment
  void UpdateMesh();                                // vertices and triangles to the mesh, normals recomputed
  void Rotate(eng::Quat byRotation, eng::Vec3 center);
  void Shift(eng::Vec3 offset);
  void ExtrudeSpiral();                             // a new row at the origin, four triangles
  // u: the angle of the vertex about the y axis mapped to 0..1; v: v.y over L x (k - 1), k the
  // vertex count / 8. While k - 1 is below 1 (fewer than 16 vertices) the divisor is L, the same
  // as at 16 vertices; with a zero unit length v is 0.
  void GenerateUV();

 private:
  static float Now();
};
