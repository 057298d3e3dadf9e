/*
 * Keeps open handles, each tagged with the position its operation drew from a counter. An
 * operation calls beginOpen once, record for each handle it obtains and closeFrom with its
 * position at the end. Both closing methods go through closeMatching, which takes entries out
 * under the mutex and closes them after releasing it, so no handle is closed twice by competing
 * calls.
 */
#include "registry/reg_handle_list.h"

#include "registry/reg_native.h"

namespace vexnor {

std::int64_t RegHandleList::beginOpen() {
  std::lock_guard lock(mutex_);
  return nextPosition_++;
}

void RegHandleList::record(std::int64_t position, RegistryHandle handle) {
  std::lock_guard lock(mutex_);
  entries_.push_back({position, handle});
}

template <typename Match>
int RegHandleList::closeMatching(Match match) {
  std::vector<RegistryHandle> closing;
  {
    std::lock_guard lock(mutex_);
    // Walks backwards to collect the newest first. erase returns the place after the removed
    // entry, so the next --it lands on the one before it: after removing the last of three, it is
    // end() and steps to the second.
    for (auto it = entries_.end(); it != entries_.begin();) {
      --it;
      if (!match(*it)) continue;
      closing.push_back(it->handle);
      it = entries_.erase(it);
    }
  }
  // Nothing to close touches no registry, so idle lists cost nothing.
  int status = 0;
  // Every handle is closed even after a failure; OR keeps the result nonzero if one close failed,
  // but several codes may blend into one number.
  for (const RegistryHandle handle : closing) status |= RegNative::closeKey(handle);
  return status;
}

int RegHandleList::closeFrom(std::int64_t position) {
  return closeMatching([position](const Entry& e) { return e.position == position; });
}

int RegHandleList::closeAll() {
  return closeMatching([](const Entry&) { return true; });
}

std::vector<RegistryHandle> RegHandleList::handles() const {
  std::lock_guard lock(mutex_);
  std::vector<RegistryHandle> out;
  for (const Entry& e : entries_) out.push_back(e.handle);
  return out;
}

std::size_t RegHandleList::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace vexnor
