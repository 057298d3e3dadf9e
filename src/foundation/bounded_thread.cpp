#include "foundation/bounded_thread.h"

#include <pthread.h>

namespace vexnor {

BoundedThread::~BoundedThread() {
  // Owners keep the object until its thread has ended, so this join is
  // immediate; only a thread that drops its own owner has to be let go.
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void BoundedThread::start(std::function<void()> body, const char* name) {
  {
    std::lock_guard lock(mutex_);
    running_ = true;
  }
  thread_ = std::thread([this, body = std::move(body)] {
    body();
    std::lock_guard lock(mutex_);
    running_ = false;
    ended_.notify_all();
  });
  pthread_setname_np(thread_.native_handle(), name);
}

bool BoundedThread::isAlive() const {
  std::lock_guard lock(mutex_);
  return running_;
}

bool BoundedThread::joinWithin(std::chrono::milliseconds timeout) {
  if (!thread_.joinable()) return true;
  if (thread_.get_id() == std::this_thread::get_id()) return false;
  bool ended = false;
  {
    std::unique_lock lock(mutex_);
    ended = ended_.wait_for(lock, timeout, [this] { return !running_; });
  }
  if (!ended) return false;
  thread_.join();
  return true;
}

}  // namespace vexnor
