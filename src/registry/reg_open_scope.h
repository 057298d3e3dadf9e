// One open of a key for the length of a scope: the handles that the open
// recorded in the key's own list are closed when the scope ends, whether the
// open succeeded or not.
#pragma once

#include "platform/registry/registry_codes.h"

namespace vexnor {

class RegKey;

class RegOpenScope {
 public:
  enum class Last { Follow, AsLink };

  // A key that fails to open leaves handle() 0 and its status in the key's
  // lastError. AsLink opens a final link key itself rather than its target.
  RegOpenScope(RegKey& key, int access, Last last = Last::Follow);
  ~RegOpenScope();
  RegOpenScope(const RegOpenScope&) = delete;
  RegOpenScope& operator=(const RegOpenScope&) = delete;

  RegistryHandle handle() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }

 private:
  RegKey& key_;
  std::int64_t position_;
  RegistryHandle handle_;
};

}  // namespace vexnor
