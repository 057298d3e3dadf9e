// A deferred release of two native handles (key or event handles, 0 for
// none), run once by the handle reaper.
#pragma once

#include "platform/registry/registry_codes.h"

namespace vexnor {

class RegReleaseAction {
 public:
  RegReleaseAction(RegistryHandle first, RegistryHandle second) : first_(first), second_(second) {}

  RegistryHandle getFirst() const { return first_; }
  RegistryHandle getSecond() const { return second_; }
  void run() { releaseNative(first_, second_); }

  // Closes each handle that is not 0, as a key handle or else as an event.
  static void releaseNative(RegistryHandle first, RegistryHandle second);

 private:
  RegistryHandle first_;
  RegistryHandle second_;
};

}  // namespace vexnor
