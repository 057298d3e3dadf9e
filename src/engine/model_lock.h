// The one lock over the score model, the selection, the edit history and the
// page areas. An edit holds it for the whole change together with its history
// record, an undo for its whole group, and every engine operation that another
// thread calls takes it itself. It is recursive so that an operation holding it
// may call another that takes it. Nothing sleeps, waits for a thread, calls
// GTK or notifies the window while holding it: posting to a queue is the only
// cross-thread step allowed under it.
#pragma once

#include <chrono>
#include <mutex>
#include <thread>

namespace vexnor {

class ModelLock {
 public:
  using Mutex = std::recursive_timed_mutex;
  using Hold = std::unique_lock<Mutex>;

  ModelLock() = default;
  static constexpr std::chrono::microseconds kTryStep{100};

  ModelLock(const ModelLock&) = delete;
  ModelLock& operator=(const ModelLock&) = delete;

  // Waits until the lock is free.
  [[nodiscard]] Hold hold() { return Hold(mutex_); }
  // Waits at most the bound; the result owns the lock only when it was taken
  // (a painter that would rather skip a frame than stall the window). Tries
  // in short steps rather than through the timed lock, whose clock-based wait
  // ThreadSanitizer does not follow.
  [[nodiscard]] Hold tryHoldFor(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
      if (mutex_.try_lock()) return Hold(mutex_, std::adopt_lock);
      if (std::chrono::steady_clock::now() >= deadline) return Hold(mutex_, std::defer_lock);
      std::this_thread::sleep_for(kTryStep);
    }
  }

 private:
  Mutex mutex_;
};

}  // namespace vexnor
