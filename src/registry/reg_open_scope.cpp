/*
 * Ties the handles recorded by one open of a key to a C++ scope.
 */
#include "registry/reg_open_scope.h"

#include "registry/reg_key.h"

namespace vexnor {

RegOpenScope::RegOpenScope(RegKey& key, int access, Last last) : key_(key) {
  const RegKey::OpenResult opened =
      last == Last::AsLink ? key.openExisting(access, *key.ownHandles()) : key.open(access);
  // Kept even when the open fails, because the destructor closes by position, not by handle.
  position_ = opened.position;
  handle_ = opened.handle;
}

RegOpenScope::~RegOpenScope() { key_.closeOwnHandles(position_); }

}  // namespace vexnor
