// The handle reaper's hold on one registered object: the object keeps its
// entry as a member, and when the object goes the entry puts its release
// action on the reaper's queue. An empty entry (default-made or moved from)
// queues nothing.
#pragma once

#include <memory>

#include "registry/reg_releasable.h"

namespace vexnor {

class RegHandleReaper;

class RegTrackingEntry {
 public:
  RegTrackingEntry() = default;
  RegTrackingEntry(RegHandleReaper& reaper, std::shared_ptr<RegReleasable> action);
  RegTrackingEntry(RegTrackingEntry&& other) noexcept;
  RegTrackingEntry& operator=(RegTrackingEntry&& other) noexcept;
  RegTrackingEntry(const RegTrackingEntry&) = delete;
  RegTrackingEntry& operator=(const RegTrackingEntry&) = delete;
  ~RegTrackingEntry();

  bool isTracking() const { return action_ != nullptr; }

 private:
  void releaseNow();

  RegHandleReaper* reaper_ = nullptr;
  std::shared_ptr<RegReleasable> action_;
};

}  // namespace vexnor
