#pragma once
// An authoring aid placed as a child of an object that carries a spline projector (and maybe a
// spline follower): while authoring it attaches its parent's projector and follower to the
// nearest spline; in play it has no job and removes its object when it wakes.
//
// The engine has no editor mode of its own, so an authoring tool (or a test) that drives the
// scene as an editor makes the component with inEditor = true. Its pass then runs after every
// frame (LateUpdate):
//   1. ProjectorParent = its first child (made when missing), whose children are last pass's
//      working objects; they are destroyed at once, last first.
//   2. The candidate lists are emptied.
//   3. Nothing more unless doIt is on or the parent's projector has no spline yet.
//   4. Candidates are gathered: for every spline of the scene, a working object under
//      ProjectorParent with a projector on that spline (measured in the ground plane), whose
//      first child stands on the point of the spline nearest to the tool. Lost splines and
//      projectors are dropped.
//   5. EnYakiniBul picks the nearest candidate, then the parent's projector (and follower, at
//      the projector's place along it) is attached to that spline.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_projector.h"

class EditorProjector : public eng::Component {
 public:
  EditorProjector() = default;
  explicit EditorProjector(bool inEditor) : inEditor(inEditor) {}

  bool inEditor = false;                         // driven by an authoring tool, not in play
  eng::Ref<eng::GameObject> ProjectorParent;     // the first child: parent of the working objects
  std::vector<eng::Ref<eng::Spline>> splines;
  std::vector<eng::Ref<eng::SplineProjector>> sProjs;  // the candidates
  eng::Ref<eng::Spline> enYakinSpline;           // the nearest spline found
  bool doIt = false;                             // search even when the parent's projector has a spline

  // Nearest candidate (en yakını bul, find the nearest): the distance of a candidate is from the
  // tool to the candidate's first child in the ground plane (x and z). The first, then every
  // strictly nearer one, wins: enYakinSpline = its spline and its local position is zeroed. A
  // tie keeps the earlier candidate; a candidate without a child or a spline is passed over.
  void EnYakiniBul();

  void Awake() override;
  void LateUpdate() override;

 private:
  void ClearWorkingObjects();
  void GatherCandidates();
  void DropLost();
};
