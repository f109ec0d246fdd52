#pragma once
// The physics layers of the board's ray casts: the first user layers, so they never meet the
// engine's default layer 0 on which everything else lives.
#include <cstdint>

inline constexpr int kLayerGrid = 8;       // the cells' colliders
inline constexpr int kLayerDragPlane = 9;  // the invisible plane a dragged scraper follows
inline constexpr int kLayerThrash = 10;    // the trash

// Their masks (bit n for layer n, as eng::LayerMask::Of makes them).
inline constexpr std::uint32_t kMaskGrid = std::uint32_t{1} << kLayerGrid;
inline constexpr std::uint32_t kMaskDragPlane = std::uint32_t{1} << kLayerDragPlane;
inline constexpr std::uint32_t kMaskThrash = std::uint32_t{1} << kLayerThrash;
