// The process privileges that a hive operation needs, switched on in order
// for the length of a scope and off again when it ends. When one of them is
// refused, those already switched on go off at once, so a failed operation
// leaves no privilege behind.
#pragma once

#include <initializer_list>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class RegPrivilegeScope {
 public:
  explicit RegPrivilegeScope(std::initializer_list<const char16_t*> privileges);
  ~RegPrivilegeScope();
  RegPrivilegeScope(const RegPrivilegeScope&) = delete;
  RegPrivilegeScope& operator=(const RegPrivilegeScope&) = delete;

  // Every privilege asked for is on.
  bool held() const { return held_; }

 private:
  void switchOff();

  std::vector<const char16_t*> enabled_;
  bool held_ = true;
};

}  // namespace vexnor
