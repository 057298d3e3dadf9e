#include "control/workers/timer_thread.h"

#include "control/workers/timer_owner.h"
#include "foundation/numbers.h"

namespace vexnor {
namespace {

// How long the destructor waits for a running thread: one turn's pause and a margin.
constexpr std::chrono::milliseconds kEndBound{2 * TimerThread::kTurnMillis + 100};

}  // namespace

TimerThread::TimerThread(TimerOwner& owner, const WorkerClock& clock) : owner_(owner), clock_(clock) {}

TimerThread::~TimerThread() {
  if (!thread_.isAlive()) return;
  queue_.post(kStopCode);
  thread_.joinWithin(kEndBound);
}

void TimerThread::arm(std::int64_t pressMillis, std::int64_t delayMillis) {
  queue_.post(kDueCheckCode, numbers::formatInt(pressMillis), numbers::formatInt(delayMillis));
}

void TimerThread::start() {
  thread_.start([this] { run(); }, "timer");
}

bool TimerThread::joinWithin(std::chrono::milliseconds bound) { return thread_.joinWithin(bound); }

void TimerThread::run() {
  while (turn()) clock_.sleepMillis(kTurnMillis);
}

std::optional<std::int64_t> TimerThread::dueTime(TextView pressText, TextView delayText) {
  const std::optional<std::int64_t> press = numbers::parseLong(pressText);
  const std::optional<std::int64_t> delay = numbers::parseLong(delayText);
  if (!press || !delay) return std::nullopt;
  std::int64_t due = 0;
  if (__builtin_add_overflow(*press, *delay, &due)) return std::nullopt;
  return due;
}

bool TimerThread::turn() {
  WorkQueue::Holder holder;
  // Under the queue's lock: a press that is not due yet goes straight back to the end.
  const int code = queue_.pollOrRequeue(holder, [this](int queued, TextView value, TextView a) {
    if (queued != kDueCheckCode) return false;
    const std::optional<std::int64_t> due = dueTime(value, a);
    return due && clock_.nowMillis() <= *due;
  });
  if (code == kStopCode) return false;
  // Taken off the queue: due, or unreadable (dropped without a word).
  if (code == kDueCheckCode && dueTime(holder[0], holder[1])) {
    owner_.handleWorkerResult(kResultCode, kLongPressNotification, Text());
  }
  if (owner_.takeStartupMessageFlag()) owner_.removeStartupMessage();
  return true;
}

}  // namespace vexnor
