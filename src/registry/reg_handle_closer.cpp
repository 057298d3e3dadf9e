/*
 * Closes a key's own handles and those of an attached list, whose pointer is switched or copied
 * under the mutex while the closing happens outside it, so other callers need not wait for native
 * closes.
 */
#include "registry/reg_handle_closer.h"

#include <utility>

namespace vexnor {

void RegHandleCloser::attach(std::shared_ptr<RegHandleList> list) {
  std::shared_ptr<RegHandleList> previous;
  {
    std::lock_guard lock(attachedMutex_);
    previous = std::exchange(attached_, std::move(list));
  }
  if (previous) previous->closeAll();
}

void RegHandleCloser::release() {
  own_->closeAll();
  std::shared_ptr<RegHandleList> attached;
  {
    std::lock_guard lock(attachedMutex_);
    // Copied, not moved: the list stays attached, and the copy keeps it alive while it is closed.
    attached = attached_;
  }
  if (attached) attached->closeAll();
}

}  // namespace vexnor
