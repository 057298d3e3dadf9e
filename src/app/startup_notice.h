// The notice the overlay shows while the program starts, and the timer thread's side of it:
// the timer takes it away on its first turn, after start-up has run. The timer's long-press
// results go on to the controller.
#pragma once

#include <atomic>

#include "control/workers/timer_owner.h"

namespace vexnor {

class RenderWorker;

class StartupNotice final : public TimerOwner {
 public:
  StartupNotice(RenderWorker& overlay, WorkerResultSink& results) : overlay_(overlay), results_(results) {}

  // Puts the notice on the overlay (start-up, before the timer starts).
  void show();

  void handleWorkerResult(int code, TextView value, TextView extra) override;
  bool takeStartupMessageFlag() override { return pending_.exchange(false); }
  void removeStartupMessage() override;

 private:
  RenderWorker& overlay_;
  WorkerResultSink& results_;
  // Set from the start: the notice counts as shown until the timer has taken it away.
  std::atomic<bool> pending_{true};
};

}  // namespace vexnor
