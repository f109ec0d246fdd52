#pragma once
// The real MainScene with a board of four rows (level 13), where a test lays out a column's
// blocks and the pile above it, then drops.
#include <vector>

#include "../ui/menus_fixture.h"
#include "game/board/grid_controller.h"
#include "game/core/level_properties.h"
#include "game/level/level_generator.h"
#include "game/scrape/block.h"
#include "game/scrape/stun_scrape_controller.h"

struct ColumnGame : MenusGame {
  void LaunchLevel(int level = 13) {
    Launch([level](eng::Store& s) { s.SetInt("LevelNo", level); });
    ClearBoard();
    engine->Frames(30);  // the cleared scrapers shrink away
    game().dataOfScrapers.GeneralScrapeSpeed = 1;
    // The tests lay out their own blocks at the authored numbers, whatever the level's factors.
    LevelProperties::Ins()->difficulty = 1;
    LevelProperties::Ins()->coinFactor = 1;
  }
  GridController& board() { return *GridController::Ins(); }
  StunScrapeController& column(int c) { return *game().stunScrapeControllers.at(std::size_t(c)); }
  LevelGenerator& generator() { return *LevelGenerator::Ins(); }

  void ClearBoard() {
    for (const eng::Ref<Grid>& g : board().grids)
      if (Grid* cell = g.get(); cell && cell->isFull) board().ClearThisGrid(*cell, false, true);
  }
  // Scrapers of these levels in board column c, from its bottom cell up; health and scrape speed
  // fixed when given (> 0).
  std::vector<Scraper*> Pile(int c, const std::vector<int>& levels, int healt = 0, float speed = 1) {
    std::vector<Scraper*> out;
    std::vector<Grid*> cells = board().gameObject().child(c).GetComponentsInChildren<Grid>();
    for (std::size_t i = 0; i < levels.size(); ++i) {
      Scraper& s = board().InstantiateScraperToGrid(*cells.at(i), levels[i]);
      if (healt > 0) s.healt = healt;
      s.scrapeSpeed = speed;
      out.push_back(&s);
    }
    return out;
  }
  // Column c's blocks in spawn order (top first).
  std::vector<Block*> Blocks(int c) {
    std::vector<Block*> out;
    for (eng::GameObject* child : column(c).gameObject().children())
      if (Block* b = child->GetComponent<Block>()) out.push_back(b);
    return out;
  }
  // Re-kinds the top blocks of column c (each one unit long, unit speed, the given damage);
  // the blocks below them are closed, so the column ends with the last kind given.
  std::vector<Block*> Shape(int c, const std::vector<BlockType>& kinds, int damage = 0) {
    std::vector<Block*> all = Blocks(c);
    std::vector<Block*> out;
    for (std::size_t i = 0; i < all.size(); ++i) {
      Block& b = *all[i];
      if (i < kinds.size()) {
        b.type = kinds[i];
        b.TypeChanged();
        b.blockLength = 1;
        b.scrapeSpeed = 1;
        b.damage = damage;
        b.gameObject().SetLocalPosition({0, -2.0f * float(i), 0});
        out.push_back(&b);
      } else {
        b.CloseBlock();
        b.gameObject().SetLocalPosition({0, -2.0f * float(i), 0});
      }
    }
    return out;
  }
  void Drop() { game().ButtonDrop(); }
  float HolderY(int c) { return column(c).fallingHolder()->position().y; }
};
