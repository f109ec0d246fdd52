#pragma once
// The page's localStorage as the browser save store's string storage. Kept by the browser per
// site: a reload or a closed tab keeps it; clearing the site's data clears it.
#include "engine/store/web_storage_store.h"

namespace platform {

class LocalStorage final : public eng::StringStorage {
 public:
  // What the page's localStorage allows this site now: nothing (switched off, or blocked),
  // reading only (full: a new item is refused), or reading and writing.
  enum class Access { None, ReadOnly, ReadWrite };
  static Access Probe();

  std::optional<std::string> Get(std::string_view key) const override;
  std::size_t Apply(const std::vector<Change>& changes) override;  // one call into the page
  std::vector<std::string> Keys() const override;
  eng::StoreNotice WhyRefused() const override;  // blocked when it cannot even be read, else full
};

}  // namespace platform
