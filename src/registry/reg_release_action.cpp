#include "registry/reg_release_action.h"

#include "platform/registry/registry_store.h"

namespace vexnor {

void RegReleaseAction::releaseNative(RegistryHandle first, RegistryHandle second) {
  const auto store = RegistryStore::process();
  for (const RegistryHandle handle : {first, second}) {
    if (handle == 0) continue;
    // Only an invalid-handle answer leads to the event attempt; any other status ends the work on
    // that handle.
    if (store->closeKey(handle) == regstatus::kInvalidHandle) store->closeEvent(handle);
  }
}

}  // namespace vexnor
