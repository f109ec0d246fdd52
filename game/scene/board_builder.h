#pragma once
// The merge board's part of "MainScene": the board object with its five board columns and the
// authored first row of cells, the drag plane, the trash with its price pop-up, the templates
// (scraper with its ten level models, gift box, cell, the merge and gift particles), and the
// buy, auto-merge and Drop controls of the main menu. Built after the managers, the camera and
// the heads-up canvas, which it looks up by name ("Canvas").
//
// Layout, in world units: the board stands upright in the plane z = 0, its board columns at
// x = -4, -2, 0, 2 and 4 (one gridWidth apart), the first row at y = 0 and further rows above.
// The trash floats above the top row; the drag plane covers the whole view at z = 0.
#include "engine/scene/scene.h"
#include "game/scene/game_data.h"

void BuildBoard(eng::Scene& scene, const GameData& data);
