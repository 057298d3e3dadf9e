// The time source of the render overlay: the wall clock that stamps requests and the pause of
// each turn and post. Tests give a clock of their own so that seconds and pauses are exact.
#pragma once

#include <cstdint>

namespace vexnor {

class RenderClock {
 public:
  virtual ~RenderClock() = default;

  // Milliseconds since the epoch.
  virtual std::int64_t nowMillis() const = 0;
  // Pauses the calling thread.
  virtual void sleepMillis(int milliseconds) const = 0;

  // The system clock and std::this_thread::sleep_for; one shared instance.
  static const RenderClock& system();
};

}  // namespace vexnor
