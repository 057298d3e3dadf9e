// The one thread that hands change events to the listeners, in the order the
// watchers posted them, through a blocking queue. Made and started on the
// first watch, kept for the whole process; the exit hook stops it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "foundation/bounded_thread.h"
#include "registry/reg_change_event.h"

namespace vexnor {

class RegEventDispatcher {
 public:
  static RegEventDispatcher& instance();

  void post(RegChangeEvent event);
  // A set flag ends the thread once it is woken, which this does.
  void setStopped(bool stopped);
  bool joinWithin(std::chrono::milliseconds bound) { return thread_.joinWithin(bound); }

 private:
  RegEventDispatcher();
  void run();

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<RegChangeEvent> queue_;
  bool stopped_ = false;
  BoundedThread thread_;
};

}  // namespace vexnor
