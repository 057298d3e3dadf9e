/*
 * Hands a release action to the reaper's queue once at most: construction pairs the two, a move
 * passes both on, and destruction or assignment over the entry queues what it still holds.
 */
#include "registry/reg_tracking_entry.h"

#include <utility>

#include "registry/reg_handle_reaper.h"

namespace vexnor {

RegTrackingEntry::RegTrackingEntry(RegHandleReaper& reaper, std::shared_ptr<RegReleasable> action)
    : reaper_(&reaper), action_(std::move(action)) {}

RegTrackingEntry::RegTrackingEntry(RegTrackingEntry&& other) noexcept
    : reaper_(std::exchange(other.reaper_, nullptr)), action_(std::move(other.action_)) {}

RegTrackingEntry& RegTrackingEntry::operator=(RegTrackingEntry&& other) noexcept {
  if (this != &other) {
    // Queues the action held so far, which the next two lines would otherwise drop unqueued.
    releaseNow();
    reaper_ = std::exchange(other.reaper_, nullptr);
    action_ = std::move(other.action_);
  }
  return *this;
}

RegTrackingEntry::~RegTrackingEntry() { releaseNow(); }

void RegTrackingEntry::releaseNow() {
  if (reaper_ != nullptr && action_ != nullptr) reaper_->enqueue(std::move(action_));
  reaper_ = nullptr;
  action_ = nullptr;
}

}  // namespace vexnor
