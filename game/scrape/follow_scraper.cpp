#include "game/scrape/follow_scraper.h"

#include "game/scrape/mesh_generator.h"

void FollowScraper::Update() {
  // A released spiral falls and spins under physics; snapping it back to the scraper every frame
  // would pin it in place, so following ends with the growing.
  if (const auto* generator = gameObject().GetComponent<MeshGenerator>(); generator && !generator->scrape) return;
  gameObject().SetPosition(scraper->position() + offset);
}
