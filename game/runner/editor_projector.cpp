/*
 * Measures the tool's distance to each spline through short-lived probe objects and hands the
 * nearest spline to the parent. LateUpdate drives the whole pass, and its order matters: the old
 * probes go before the lists are refilled, and lost references are dropped before the choice is
 * made. The lists and enYakinSpline hold Refs, which are tested because their objects can be
 * destroyed between passes.
 */
#include "game/runner/editor_projector.h"

#include <exception>

#include "engine/scene/scene.h"
#include "engine/spline/spline_follower.h"

void EditorProjector::Awake() {
  if (!inEditor) scene().Destroy(gameObject());
}

void EditorProjector::LateUpdate() {
  if (!inEditor) return;
  eng::GameObject* parent = gameObject().parent();
  if (!parent) return;

  // The first child is taken whatever its name is, and everything under it is destroyed in each
  // pass, so nothing lasting may be kept there.
  ProjectorParent = gameObject().childCount() > 0 ? &gameObject().child(0)
                                                  : &scene().CreateObject("ProjectorParent", &gameObject());
  ClearWorkingObjects();

  sProjs.clear();
  splines.clear();

  eng::SplineProjector* projector = parent->GetComponent<eng::SplineProjector>();
  // With doIt off, a parent without a projector also ends the pass here. With doIt on the search
  // still runs for such a parent, but then it updates enYakinSpline and attaches nothing.
  if (!doIt && !(projector && !projector->spline())) return;

  GatherCandidates();
  DropLost();
  EnYakiniBul();

  if (!enYakinSpline || !projector) return;
  projector->SetSpline(enYakinSpline.get());
  if (eng::SplineFollower* follower = parent->GetComponent<eng::SplineFollower>()) {
    follower->SetSpline(enYakinSpline.get());
    // Read after SetSpline, so the percent is asked of the projector when it is already on the new
    // spline.
    follower->SetPercent(projector->percent());
  }
}

void EditorProjector::ClearWorkingObjects() {
  // A copy: each destroy takes the child out of the list being walked.
  const std::vector<eng::GameObject*> working = ProjectorParent->children();
  for (auto it = working.rbegin(); it != working.rend(); ++it) {
    try {
      scene().DestroyImmediate(**it);
    } catch (const std::exception&) {
      // One that cannot go now goes with a later pass; the others still go.
    }
  }
}

void EditorProjector::GatherCandidates() {
  const eng::Vec3 at = gameObject().position();
  for (eng::Spline* spline : scene().FindAll<eng::Spline>()) {
    if (spline->gameObject().destroyPending()) continue;
    eng::GameObject& candidate = scene().CreateObject("Candidate " + spline->name(), &ProjectorParent.Get());
    candidate.SetPosition(at);
    auto& projection = candidate.AddComponent<eng::SplineProjector>();
    projection.measure = eng::SplineMeasure::GroundPlane;
    projection.SetSpline(spline);
    eng::GameObject& point = scene().CreateObject("Point", &candidate);
    point.SetPosition(projection.hasResult() ? projection.result().position : at);
    splines.emplace_back(spline);
    sProjs.emplace_back(projection);
  }
}

void EditorProjector::DropLost() {
  auto lost = [](const auto& ref) { return !ref || ref->gameObject().destroyPending(); };
  std::erase_if(splines, lost);
  std::erase_if(sProjs, lost);
  // Unresolved references were erased just above, so p can be dereferenced here. What remains to
  // drop is a live projector whose spline is gone or going, and its object is destroyed with it.
  std::erase_if(sProjs, [this](const eng::Ref<eng::SplineProjector>& p) {
    eng::Spline* s = p->spline();
    if (s && !s->gameObject().destroyPending()) return false;
    scene().Destroy(p.Get());
    return true;
  });
}

void EditorProjector::EnYakiniBul() {
  const eng::Vec3 at = gameObject().position();
  bool found = false;
  float best = 0;
  for (const eng::Ref<eng::SplineProjector>& candidate : sProjs) {
    eng::SplineProjector* p = candidate.get();
    if (!p || !p->spline() || p->gameObject().childCount() == 0) continue;
    const eng::Vec3 point = p->gameObject().child(0).position();
    const float dx = point.x - at.x, dz = point.z - at.z;
    const float distance = dx * dx + dz * dz;  // squared: the order is the same
    // The flag lets the first usable candidate win at any distance; after that, squared distances
    // of 9, 4 and 4 choose the second one.
    if (found && !(distance < best)) continue;
    found = true;
    best = distance;
    enYakinSpline = p->spline();
    // Moving the candidate carries its child along, so the child's position has to be read before
    // this.
    p->gameObject().SetLocalPosition({0, 0, 0});
  }
}
