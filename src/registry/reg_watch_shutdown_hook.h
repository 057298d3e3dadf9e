// Run at process exit: stops every watch and waits a bounded time for the
// watcher threads.
#pragma once

#include <chrono>

namespace vexnor {

class RegWatchShutdownHook {
 public:
  static constexpr std::chrono::milliseconds kJoinBound{1000};
  static void run();
};

}  // namespace vexnor
