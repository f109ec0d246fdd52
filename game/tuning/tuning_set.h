#pragma once
// Every tuning table of the game, loaded together from one folder (data/tuning):
//   DataOfScrapers.json, DataOfBuyButton.json, DataOfAutoMerge.json, DataOfBoss.json,
//   DataOfGrids.json, LevelIncome.json, and PriceList0.json, PriceList1.json, ... (one per upgrade).
// Fields that name scene templates or pictures hold names; the scene builder resolves them.
#include <filesystem>
#include <vector>

#include "game/tuning/data_of_auto_merge.h"
#include "game/tuning/data_of_boss.h"
#include "game/tuning/data_of_buy_button.h"
#include "game/tuning/data_of_grids.h"
#include "game/tuning/data_of_scrapers.h"
#include "game/tuning/level_income.h"
#include "game/tuning/price_list.h"

struct TuningSet {
  DataOfScrapers dataOfScrapers;
  DataOfBuyButton dataOfBuyButton;
  DataOfAutoMerge dataOfAutoMerge;
  DataOfBoss dataOfBoss;
  DataOfGrids dataOfGrids;
  std::vector<PriceList> priceLists;  // upgrade i's ladder at index i
  LevelIncome levelIncomeOBJ;
};

// Loads every table from `dir` and checks what play relies on (ValidateTuning). The first problem
// found is an eng::DataError naming the file and the field.
TuningSet LoadTuning(const std::filesystem::path& dir);

// What play relies on and the tables cannot say for themselves: the curves read in play hold an
// entry, speeds and healths are positive, buy counts at least 1, the row levels rise for ever,
// every ladder has a price at level 1. `dir` only names the files in messages.
void ValidateTuning(const TuningSet& set, const std::filesystem::path& dir);

// dir / "<assetName>.json"
std::filesystem::path TuningFile(const std::filesystem::path& dir, const char* assetName);
// PriceList0.json, PriceList1.json, ... present in `dir`, in order. A gap in the numbering
// (PriceList2.json without PriceList1.json) is a DataError naming the missing file.
std::vector<std::filesystem::path> PriceListFiles(const std::filesystem::path& dir);
