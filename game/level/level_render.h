#pragma once
// A picture of a level table for designers: one coloured cell per block with its kind number,
// the row and column numbers, a title and a legend of the kinds. Text uses a built-in 5 x 7
// pixel font, so no font file is needed.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/level/table_2d.h"

// The image as RGB rows (width * height * 3 bytes, top row first).
struct LevelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// `kinds` holds BlockType values (-1 for an empty cell; other values outside the kinds are drawn
// as unknown). A table too large to draw (over 16384 pixels a side) is an eng::DataError.
LevelImage RenderLevel(const Table2D<int>& kinds, const std::string& title);

// PNG file bytes of an image.
std::vector<std::uint8_t> EncodePng(const LevelImage& image);

// Renders and writes a PNG file (atomically). Failures are eng::DataErrors naming the file.
void WriteLevelPng(const std::filesystem::path& file, const Table2D<int>& kinds, const std::string& title);
