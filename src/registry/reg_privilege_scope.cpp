/*
 * Switches privileges on one by one and undoes them on refusal or at scope end.
 */
#include "registry/reg_privilege_scope.h"

#include "registry/reg_native.h"

namespace vexnor {

RegPrivilegeScope::RegPrivilegeScope(std::initializer_list<const char16_t*> privileges) {
  for (const char16_t* privilege : privileges) {
    if (!RegNative::setPrivilege(true, privilege)) {
      held_ = false;
      // The list empties here, so the destructor, which still runs later, switches nothing off
      // twice.
      switchOff();
      return;
    }
    enabled_.push_back(privilege);
  }
}

RegPrivilegeScope::~RegPrivilegeScope() { switchOff(); }

void RegPrivilegeScope::switchOff() {
  // Last on, first off.
  for (auto it = enabled_.rbegin(); it != enabled_.rend(); ++it) RegNative::setPrivilege(false, *it);
  enabled_.clear();
}

}  // namespace vexnor
