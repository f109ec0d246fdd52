#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "engine/base/float_text.h"

// The same text with either standard library (libc++ has no float to_chars: the browser's and
// the clang build's text is made another way): what a tuning file or curve is written with.
TEST(FloatText, TheShortestTextThatReadsBackFixedUnlessTheExponentFormIsShorter) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case c : {Case{490, "490"}, Case{3940, "3940"}, Case{0.006f, "0.006"}, Case{0.1f, "0.1"},
                       Case{1234.5f, "1234.5"}, Case{-2.5f, "-2.5"}, Case{0, "0"}, Case{1e-7f, "1e-07"},
                       Case{1e10f, "1e+10"}, Case{16777216, "16777216"}, Case{123456784, "123456784"}})
    EXPECT_EQ(eng::ShortestFloatText(c.value), c.text) << c.text;

  std::mt19937 bits(3);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t u = bits();
    float v;
    std::memcpy(&v, &u, sizeof v);
    if (v != v || v - v != 0) continue;  // not a number, or infinite
    const std::string text = eng::ShortestFloatText(v);
    ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;  // strtof: stof refuses the tiniest
  }
}
