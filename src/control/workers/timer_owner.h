// What the timer thread needs of the window that owns it: the controller's entry for worker
// results (the long press is reported there as notification 51) and the start-up message,
// which the timer takes off the overlay on its first turn. The window implements it; tests
// fake it.
#pragma once

#include "control/worker_result_sink.h"

namespace vexnor {

class TimerOwner : public WorkerResultSink {
 public:
  // Clears the start-up-message flag; true when it was set. Only the timer thread clears it.
  virtual bool takeStartupMessageFlag() = 0;
  // Takes the start-up message off the render overlay; called on the timer thread.
  virtual void removeStartupMessage() = 0;
};

}  // namespace vexnor
