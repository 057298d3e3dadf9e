// The controller's entry for worker results: code 103 carries a command text (value) and its
// number (extra, a decimal text); code 104 carries a notification number (value). Workers hold
// this interface, not the controller; the controller implements it.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class WorkerResultSink {
 public:
  virtual ~WorkerResultSink() = default;

  // Called on the worker's thread, never under the worker's own lock; other codes are ignored.
  virtual void handleWorkerResult(int code, TextView value, TextView extra) = 0;
};

}  // namespace vexnor
