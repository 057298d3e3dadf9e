// Run at process exit: stops the event dispatcher and waits a bounded time
// for its thread.
#pragma once

#include <chrono>

namespace vexnor {

class RegDispatcherShutdownHook {
 public:
  static constexpr std::chrono::milliseconds kJoinBound{1000};
  static void run();
};

}  // namespace vexnor
