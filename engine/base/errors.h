#pragma once
// The engine's error policy in one place.
//
// What the game describes as raising, failing or out of range is a C++ exception of one of
// these types, never undefined behaviour. The engine catches an exception escaping any step it
// runs (creation, start, update, after-updates, a tween or routine callback, a delayed call, a
// contact), logs it as an error naming the object and the step, skips the rest of that step,
// and the frame goes on. Nothing else catches them.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace eng {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An object or component used through a handle after it was destroyed (or never set).
struct MissingObjectError : Error {
  using Error::Error;
};

// An index past the end of a list, or negative.
struct IndexError : Error {
  using Error::Error;
};

// Bad data read from outside (a file, a saved value, a command line).
struct DataError : Error {
  using Error::Error;
};

// Checked element access for any random-access container.
template <class C>
auto& At(C& c, long long i) {
  if (i < 0 || static_cast<std::size_t>(i) >= c.size())
    throw IndexError("index " + std::to_string(i) + " out of range (size " +
                     std::to_string(c.size()) + ")");
  return c[static_cast<std::size_t>(i)];
}

}  // namespace eng
