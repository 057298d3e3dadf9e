// A thread that can be joined with a time bound: at shutdown its owner waits
// only so long and goes on without a thread that does not end in time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vexnor {

class BoundedThread {
 public:
  BoundedThread() = default;
  ~BoundedThread();
  BoundedThread(const BoundedThread&) = delete;
  BoundedThread& operator=(const BoundedThread&) = delete;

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
