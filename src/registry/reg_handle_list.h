// The native handles that operations in progress on one key object hold. Each
// open takes a position of its own and records its handles under it, so that
// operations interleaving on the same key each close exactly their own
// handles. Safe from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/registry/registry_codes.h"

namespace vexnor {

class RegHandleList {
 public:
  // A position that no other open of this list has.
  std::int64_t beginOpen();
  void record(std::int64_t position, RegistryHandle handle);
  // Closes and removes, newest first, the handles recorded under `position`;
  // the OR of the close statuses (0 when there were none).
  int closeFrom(std::int64_t position);
  // Closes and removes every handle, newest first.
  int closeAll();
  std::vector<RegistryHandle> handles() const;
  std::size_t size() const;

 private:
  struct Entry {
    std::int64_t position;
    RegistryHandle handle;
  };
  template <typename Match>
  int closeMatching(Match match);

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::int64_t nextPosition_ = 1;
};

}  // namespace vexnor
