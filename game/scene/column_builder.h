#pragma once
// The columns' part of "MainScene": five scrape columns, one under each board column, each with
// the placeholder child that spawning replaces; the block template with one look per kind; the
// boss standing across the columns (hidden until a boss level shows it); and the LevelGenerator
// that fills the columns. Built after the managers (LevelSystem first) and the board, so the
// generator wakes once the level number is loaded.
//
// Layout, in world units: the columns stand at the board columns' x (-4 ... 4, one gridWidth
// apart) just behind the board plane, their tops a little below the board's first row, and grow
// downwards, 2 units per block unit: the camera above and in front of the board sees their tops
// and can follow the falling scrapers down them.
#include "engine/scene/scene.h"
#include "game/scene/game_data.h"

void BuildColumns(eng::Scene& scene, const GameData& data);
