// A worker clock for tests of the worker threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "foundation/worker_clock.h"

namespace vexnor::test_support {

// Time moves only when the test or a pause moves it; a pause also runs the test's hook.
class FakeWorkerClock : public WorkerClock {
 public:
  std::int64_t nowMillis() const override { return now.load(); }
  void sleepMillis(int milliseconds) const override {
    ++pauses;
    now += milliseconds;
    if (onPause) onPause();
  }

  mutable std::atomic<std::int64_t> now{1'700'000'000'000};
  mutable std::atomic<int> pauses{0};
  std::function<void()> onPause;
};

}  // namespace vexnor::test_support
