#pragma once
// DropSounds: the sounds of a drop, which no control starts: `dropSound` once as a drop begins,
// and the looping `scrapeSound` while any column is peeling a block (stopped as the last one
// stops, or when this object goes away). It watches GameManager and the columns after every
// frame's updates; the AudioManager's rules apply.
#include <string>

#include "engine/scene/component.h"

class DropSounds : public eng::Component {
 public:
  std::string dropSound = "Drop";
  std::string scrapeSound = "Scrape";

  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  bool wasDropping_ = false;
  bool scraping_ = false;  // scrapeSound was started and not yet stopped
};
