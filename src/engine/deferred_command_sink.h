// Where the engine hands a command text that had to wait (a deferred command):
// the controller's dispatcher, run on the engine thread. Tests fake it.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class DeferredCommandSink {
 public:
  virtual ~DeferredCommandSink() = default;

  virtual void dispatch(TextView command, int mode) = 0;
};

}  // namespace vexnor
