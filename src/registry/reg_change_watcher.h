// The thread of one running watch: it arms the store's one-shot change
// notification on its key, waits on its event, and posts a change event to
// the dispatcher for each change, until it is asked to stop (which signals
// the event, so the wait ends at once), the key is gone, or a native step
// fails. In the last two cases it removes its own registration.
//
// Every watcher stays in a process-wide list until its thread has ended and
// been joined, so no thread outlives the object it runs on.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "foundation/bounded_thread.h"
#include "registry/reg_handle_list.h"
#include "registry/reg_key.h"

namespace vexnor {

class RegWatch;

class RegChangeWatcher {
 public:
  RegChangeWatcher(std::weak_ptr<RegWatch> watch, RegKey::Ptr key, bool watchSubtree, int filter, int id);
  RegChangeWatcher(const RegChangeWatcher&) = delete;
  RegChangeWatcher& operator=(const RegChangeWatcher&) = delete;

  // Makes a watcher, starts its thread and keeps it in the list.
  static std::shared_ptr<RegChangeWatcher> launch(std::weak_ptr<RegWatch> watch, RegKey::Ptr key,
                                                  bool watchSubtree, int filter, int id);
  // Sets the stop flag and wakes the thread.
  RegChangeWatcher& requestStop();
  bool isAlive() const { return thread_.isAlive(); }
  // Opens for reading, or is refused (5): the key is there.
  bool keyExists() { return key_->exists(); }

  // Asks every watcher to stop and joins each within `bound`; true when all
  // ended in time.
  static bool stopAll(std::chrono::milliseconds bound);

 private:
  void run();
  // True when the registration is to go: the key is gone or a step failed.
  bool watchTurns(RegistryHandle notification, RegistryHandle event);

  std::weak_ptr<RegWatch> watch_;
  RegKey::Ptr key_;
  bool watchSubtree_;
  int filter_;
  int id_;
  std::shared_ptr<RegHandleList> handles_ = std::make_shared<RegHandleList>();
  std::atomic<bool> stopRequested_{false};
  std::atomic<RegistryHandle> event_{0};
  BoundedThread thread_;
};

}  // namespace vexnor
