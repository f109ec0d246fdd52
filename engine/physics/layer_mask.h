#pragma once
// Layer masks: bit n stands for layer n (a mask of one layer is 1 << layer).
#include <cstdint>
#include <string>

#include "engine/base/errors.h"

namespace eng {

struct LayerMask {
  static constexpr std::uint32_t Everything = 0xFFFFFFFFu;
  static constexpr std::uint32_t Nothing = 0;

  // The mask of one layer (0-31); another value is an IndexError.
  static std::uint32_t Of(int layer) {
    if (layer < 0 || layer > 31) throw IndexError("layer " + std::to_string(layer) + " out of range (0-31)");
    return std::uint32_t{1} << layer;
  }
  static bool Contains(std::uint32_t mask, int layer) {
    return layer >= 0 && layer <= 31 && (mask & (std::uint32_t{1} << layer)) != 0;
  }
};

}  // namespace eng
