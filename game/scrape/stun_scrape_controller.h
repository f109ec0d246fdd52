#pragma once
// One column of blocks ("stun", from sütun, column). Its children are the column's blocks, in
// row order from the top, as level spawning places them.
//
// The drop and the scraping loop (StartDrop, the falling holder, the scrape and move-on steps)
// join with the drop; for now the column holds the lists they work on.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/board/scraper.h"
#include "game/scrape/block.h"

class StunScrapeController : public eng::Component {
 public:
  std::vector<eng::Ref<Block>> blocks;      // the column's blocks, top first; rebuilt at each drop
  std::vector<eng::Ref<Scraper>> scrapers;  // the pile; entry 0 is the lowest, the one scraping
};
