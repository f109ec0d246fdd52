#pragma once
// The game's icon (the window's, the desktop entry's and the packages'), drawn with the game's
// own icon painter: a scraper tier picture on the game's blue, square, top row first.
#include <cstdint>
#include <filesystem>
#include <vector>

// size x size RGBA pixels, top row first (GLFW's order). Paints the game's pictures when they
// are not painted yet. An icon painter without the picture is an eng::Error.
std::vector<std::uint8_t> GameIconRgba(int size);

// The icon as a PNG file (written atomically); failures are eng::Errors naming the file.
void WriteGameIconPng(const std::filesystem::path& file, int size);
