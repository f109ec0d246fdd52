#pragma once
// Presses the test scraper into the surface and lets it up with the primary pointer: a press
// lowers it by one unit and starts a spiral at it, a release lifts it and lets the spiral go.
// A press while down and a release while up are ignored.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class ClickListener : public eng::Component {
 public:
  eng::Ref<eng::GameObject> scraper;                // the scraper moved up and down
  eng::Ref<eng::GameObject> spiralGeneratorPrefab;  // template of the spiral: MeshGenerator and FollowScraper
  eng::Ref<eng::GameObject> spiralGenerator;        // the spiral of the current press
  bool scraperDown = false;

  // Press (when up): scraper down by 1, a copy of the template at its new position with no
  // rotation, following it. Then release (when down): scraper up by 1, StopScraping() on the
  // spiral. An absent scraper, template or spiral is a MissingObjectError, raised before any change.
  void Update() override;
};
