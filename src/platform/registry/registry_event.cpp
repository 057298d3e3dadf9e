/*
 * Two flags under one mutex carry the state; set and close change them before notifying, so a
 * signal sent before anyone waits is kept.
 */
#include "platform/registry/registry_event.h"

#include <chrono>

#include "platform/registry/registry_codes.h"

namespace vexnor {

void RegistryEvent::set() {
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  changed_.notify_one();
}

void RegistryEvent::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

int RegistryEvent::wait(long long timeoutMillis) {
  std::unique_lock lock(mutex_);
  const auto ready = [this] { return signalled_ || closed_; };
  if (timeoutMillis < 0) {
    changed_.wait(lock, ready);
  } else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMillis), ready)) {
    return regwait::kTimeout;
  }
  // Closing wins over a pending signal, and closed_ is never cleared, so later waits fail at once.
  if (closed_) return regwait::kFailed;
  signalled_ = false;
  return regwait::kSignalled;
}

}  // namespace vexnor
