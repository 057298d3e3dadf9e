// One per key object: closes what the key's own handle list still holds, then
// what an attached list (a watcher's) holds. The reaper runs it once the key
// has gone.
#pragma once

#include <memory>
#include <mutex>

#include "registry/reg_handle_list.h"
#include "registry/reg_releasable.h"

namespace vexnor {

class RegHandleCloser : public RegReleasable {
 public:
  explicit RegHandleCloser(std::shared_ptr<RegHandleList> own) : own_(std::move(own)) {}

  // Closes every handle of the list attached before, then keeps `list`.
  void attach(std::shared_ptr<RegHandleList> list);
  void release() override;

 private:
  std::shared_ptr<RegHandleList> own_;
  std::mutex attachedMutex_;
  std::shared_ptr<RegHandleList> attached_;
};

}  // namespace vexnor
