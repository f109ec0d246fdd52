#include "engine/base/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

std::string ShortestFloatText(float value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
#else
  // The browser's standard library has no float to_chars: the fewest significant digits that
  // read back as the same float (9 always do), written as to_chars writes them: fixed, unless
  // the exponent form is shorter (490, not 4.9e+02; 1e-07, not 0.0000001).
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char sci[64];
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(value));
    if (std::strtof(sci, nullptr) == value) break;
  }
  if (digits == 9) std::snprintf(sci, sizeof sci, "%.8e", double(value));
  const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
  char fixed[96];
  std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent), double(value));
  return std::string(std::strlen(fixed) <= std::strlen(sci) ? fixed : sci);
#endif
}

}  // namespace eng
