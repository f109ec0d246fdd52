#pragma once
// One blade unit. Its level is its only inherent property: the model shown, the level label,
// its health, scraping speed and damage to the boss all follow from it at every LevelChanged().
// The highest level is the number of models under levelsParent.
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/ui/text_label.h"
#include "game/tuning/data_of_scrapers.h"

class Grid;

class Scraper : public eng::Component {
 public:
  eng::Ref<Grid> grid;                    // its board cell; kept while it is in a column
  eng::Ref<eng::Outline> outline;         // the highlight of the current model
  eng::Ref<eng::GameObject> levelsParent; // child k is the model of level k + 1
  eng::Ref<eng::GameObject> dwParent;     // scaled, moved and turned by the board's animations
  eng::Ref<eng::TextLabel> tmpLevel;      // shows the level number
  eng::Ref<eng::GameObject> model;        // the level model shown now
  eng::Ref<eng::GameObject> mergeParent;  // while the merge that made this scraper still animates
  eng::Ref<eng::ParticleSystem> ScrapeParticle;
  long long healt = 0;
  float scrapeSpeed = 0;
  float damageToBoss = 0;
  int level = 1;

  // Re-derives everything from `level`, lowering it to the highest model first.
  void LevelChanged();
  void OutlineOpen();
  void OutlineClose();

  int highestLevel() const;  // the number of level models
  // The health of a scraper of `level` (1 up) now: the authored health raised by the health
  // upgrade's factor, to the nearest point, held within int. The one rule: LevelChanged gives it,
  // and whatever tells what a scraper not yet placed would have asks it.
  static long long HealthAt(const DataOfScrapers& data, int level);

  void Awake() override;      // the creation-time LevelChanged
  void Update() override;     // a merge still animating follows the scraper
  void OnDestroy() override;  // and goes with it when the scraper goes first (trashed, cleared)
};
