// The lock around data handed to the GLib main loop's thread through GLib's own queues: GLib
// orders the hand-over with locks the thread checker cannot see (the library is not built with
// it), so the sending side writes the data and the main thread reads and frees it under this
// lock too, which makes the order visible. It is never held while GLib is called.
#pragma once

#include <mutex>

namespace vexnor {

inline std::mutex& glibHandoffMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace vexnor
