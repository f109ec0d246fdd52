#pragma once
// The tuning list's own error: an operation that cannot be carried out on the list as it stands
// ("The list is empty", "Unsupported type"). Nothing in play catches it.
#include "engine/base/errors.h"

struct InvalidOperationError : eng::Error {
  using eng::Error::Error;
};
