/*
 * Sets the stop flag before the bounded join, whose result does not hold up exit.
 */
#include "registry/reg_dispatcher_shutdown_hook.h"

#include "registry/reg_event_dispatcher.h"

namespace vexnor {

void RegDispatcherShutdownHook::run() {
  RegEventDispatcher& dispatcher = RegEventDispatcher::instance();
  dispatcher.setStopped(true);
  dispatcher.joinWithin(kJoinBound);
}

}  // namespace vexnor
