// The timer thread: turns a pointer press held long enough into notification 51 for the
// controller (the long press), and takes the start-up message off the overlay on its first
// turn. Its input is its own queue: code 50 (value the press time, a the delay, both decimal
// milliseconds) asks whether the press is due; 100 ends the thread. It takes at most one
// message a turn and pauses 200 ms between turns; it never waits on the queue.
//
// A press is due when the clock is past press time + delay. A press that is not due goes back
// to the end of the queue in the same locked step that looked at it, so the release's
// removeCode(50) always finds it: a long press never fires after its release.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "foundation/bounded_thread.h"
#include "foundation/text.h"
#include "foundation/work_queue.h"
#include "foundation/worker_clock.h"

namespace vexnor {

class TimerOwner;

class TimerThread {
 public:
  static constexpr int kDueCheckCode = 50;
  static constexpr int kStopCode = 100;
  static constexpr int kTurnMillis = 200;
  // The controller's result code and the notification it carries.
  static constexpr int kResultCode = 104;
  static constexpr char16_t kLongPressNotification[] = u"51";

  // Builds the thread object and its queue; nothing starts.
  explicit TimerThread(TimerOwner& owner, const WorkerClock& clock = WorkerClock::system());
  // Ends a running thread (code 100) and waits a bounded time for it.
  ~TimerThread();
  TimerThread(const TimerThread&) = delete;
  TimerThread& operator=(const TimerThread&) = delete;

  // The queue other threads post to and remove from.
  WorkQueue& queue() { return queue_; }
  // Arms the long press: code 50 for a press at that time with that delay.
  void arm(std::int64_t pressMillis, std::int64_t delayMillis);

  void start();
  // True when the thread ended within the bound (or never ran).
  bool joinWithin(std::chrono::milliseconds bound);
  // Turns with a pause after each until code 100.
  void run();
  // One turn without the pause; false when it took code 100.
  bool turn();

  // The moment a code-50 message falls due: press + delay, or none when either text is not a
  // decimal number or the sum leaves the 64-bit range.
  static std::optional<std::int64_t> dueTime(TextView pressText, TextView delayText);

 private:
  TimerOwner& owner_;
  const WorkerClock& clock_;
  WorkQueue queue_;
  BoundedThread thread_;
};

}  // namespace vexnor
