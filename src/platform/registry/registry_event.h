// An auto-reset event: set wakes one wait, which clears it again. Change
// notifications set it; a watcher waits on it with a time-out. Closing wakes
// every waiter with a failure, so no thread stays blocked on a dead event.
#pragma once

#include <condition_variable>
#include <mutex>

namespace vexnor {

class RegistryEvent {
 public:
  void set();
  void close();
  // regwait::kSignalled, kTimeout or kFailed (closed); a negative time-out
  // waits without limit.
  int wait(long long timeoutMillis);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_ = false;
  bool closed_ = false;
};

}  // namespace vexnor
