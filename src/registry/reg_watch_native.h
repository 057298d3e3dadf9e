// The native event operations that change watching uses: unnamed events that
// reset themselves when a wait takes them.
#pragma once

#include "platform/registry/registry_codes.h"

namespace vexnor {

class RegWatchNative {
 public:
  // 0 on failure.
  static RegistryHandle createEvent();
  // 0 when the event was set, 258 on time-out, -1 for a bad or closed event;
  // a negative time-out waits without limit.
  static int waitForEvent(RegistryHandle event, long long timeoutMillis);
  // Wakes one wait, as a change would.
  static void setEvent(RegistryHandle event);
  // Wakes every thread waiting on it.
  static void closeEvent(RegistryHandle event);
};

}  // namespace vexnor
