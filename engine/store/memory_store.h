#pragma once
// In memory only: tests and the automation runner's fresh installs. The buffered store's rules
// with a backend that takes every batch and holds nothing when opened.
#include <string>

#include "engine/store/buffered_store.h"

namespace eng {

class MemoryStore final : public BufferedStore {
 protected:
  bool Write(const Values&, std::string&) override { return true; }
  std::string Where() const override { return "The memory store"; }
};

}  // namespace eng
