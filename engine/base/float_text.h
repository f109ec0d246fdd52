#pragma once
// The shortest decimal text that reads back as the same float, so files show 0.1 rather than
// 0.10000000149011612. Non-finite values give "inf", "-inf" or "nan".
#include <string>

namespace eng {

std::string ShortestFloatText(float value);

}  // namespace eng
