#include "engine/base/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {

std::string ShortestFloatText(float value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
#else
  // The browser's standard library has no float to_chars: the fewest significant digits that
  // read back as the same float (9 always do).
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buf[64];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return buf;
#endif
}

}  // namespace eng
