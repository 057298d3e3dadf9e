// The time source of the worker threads: the wall clock (the render overlay stamps its requests
// with it) and the pause of each turn. Tests give a clock of their own so that seconds and pauses
// are exact and a turn runs without waiting.
#pragma once

#include <cstdint>

namespace vexnor {

class WorkerClock {
 public:
  virtual ~WorkerClock() = default;

  // Milliseconds since the epoch.
  virtual std::int64_t nowMillis() const = 0;
  // Pauses the calling thread.
  virtual void sleepMillis(int milliseconds) const = 0;

  // The system clock and std::this_thread::sleep_for; one shared instance.
  static const WorkerClock& system();
};

}  // namespace vexnor
