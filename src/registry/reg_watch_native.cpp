/*
 * Passes the event calls of change watching straight to the process-wide registry store, with
 * handles and results unchanged; whoever creates an event must hand it to closeEvent.
 */
#include "registry/reg_watch_native.h"

#include "platform/registry/registry_store.h"

namespace vexnor {

RegistryHandle RegWatchNative::createEvent() { return RegistryStore::process()->createEvent(); }

int RegWatchNative::waitForEvent(RegistryHandle event, long long timeoutMillis) {
  return RegistryStore::process()->waitForEvent(event, timeoutMillis);
}

void RegWatchNative::setEvent(RegistryHandle event) { RegistryStore::process()->setEvent(event); }

void RegWatchNative::closeEvent(RegistryHandle event) { RegistryStore::process()->closeEvent(event); }

}  // namespace vexnor
