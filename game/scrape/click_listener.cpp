/*
 * Polls the pointer once a frame: a press lowers the scraper and starts a spiral, a release lifts
 * it and stops that spiral. scraperDown pairs the two, so the scraper's height always returns.
 */
#include "game/scrape/click_listener.h"

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "game/scrape/follow_scraper.h"
#include "game/scrape/mesh_generator.h"

void ClickListener::Update() {
  const eng::Input& input = eng::Engine::Current().input();

  if (input.pointerDown() && !scraperDown) {
    eng::GameObject& s = scraper.Get();
    const eng::GameObject& tmpl = spiralGeneratorPrefab.Get();
    // Checked before anything moves, so an unsuitable template fails with the scraper still up.
    tmpl.RequireComponent<FollowScraper>();
    s.Translate({0, -1, 0});
    scraperDown = true;
    eng::GameObject& spiral = scene().Instantiate(tmpl, s.position(), eng::Quat{1, 0, 0, 0});
    spiralGenerator = eng::Ref<eng::GameObject>(spiral);
    // Set the followed object before the copy wakes, so it follows from its first frame.
    spiral.RequireComponent<FollowScraper>().scraper = scraper;
    spiral.SetActive(true);  // templates are kept switched off
  }

  // Not an else: a press and release within one frame are both handled.
  if (input.pointerUp() && scraperDown) {
    eng::GameObject& s = scraper.Get();
    MeshGenerator& generator = spiralGenerator->RequireComponent<MeshGenerator>();
    s.Translate({0, 1, 0});
    scraperDown = false;
    generator.StopScraping();
  }
}
