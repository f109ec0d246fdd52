#pragma once
// One board cell. It holds at most one occupant, a scraper or a gift box; isFull is true exactly
// while it holds one, and the whole board counts a cell as free exactly when isFull is false.
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class Scraper;
class Gift;

class Grid : public eng::Component {
 public:
  eng::Ref<Scraper> scraper;
  eng::Ref<Gift> gift;
  bool isFull = false;
};
