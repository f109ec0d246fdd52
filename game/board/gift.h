#pragma once
// A gift box: inside a gift block of a column, or lying on a board cell. Tapped on the board it
// opens into a scraper.
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class Grid;

class Gift : public eng::Component {
 public:
  eng::Ref<Grid> grid;              // the cell it lies on, when on the board
  eng::Ref<eng::Renderer> renderer; // its visible renderer
  bool isOpenNow = false;           // the box is showing

  void Open();   // sets isOpenNow and shows the renderer
  void Close();  // clears isOpenNow and hides the renderer
};
