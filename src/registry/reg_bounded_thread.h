// A thread that can be joined with a time bound: at process exit the watch
// machinery waits for its threads only so long, as the handle reaper does,
// and lets a thread that does not end in time go.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vexnor {

class RegBoundedThread {
 public:
  RegBoundedThread() = default;
  ~RegBoundedThread();
  RegBoundedThread(const RegBoundedThread&) = delete;
  RegBoundedThread& operator=(const RegBoundedThread&) = delete;

  void start(std::function<void()> body, const char* name);
  // Started and not yet at the end of its body.
  bool isAlive() const;
  // True when the thread ended within `timeout` and was joined.
  bool joinWithin(std::chrono::milliseconds timeout);

 private:
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  bool running_ = false;
  std::thread thread_;
};

}  // namespace vexnor
