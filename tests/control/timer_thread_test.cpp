// The long-press timer turn by turn on a fake clock, the release racing the timer's own
// re-post, and one run on the real clock.
#include "control/workers/timer_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "control/fake_worker_clock.h"
#include "control/workers/timer_owner.h"
#include "foundation/numbers.h"

namespace vexnor {
namespace {

// The code that arm() puts on a press, and so the one a release removes from the queue.
constexpr int k50 = TimerThread::kDueCheckCode;

// Collects what the timer reports. In the threaded tests the timer calls in from its own thread
// while the test reads, so the results sit behind a mutex and the other two members are atomic.
class RecordingTimerOwner : public TimerOwner {
 public:
  void handleWorkerResult(int code, TextView value, TextView extra) override {
    std::scoped_lock lock(mutex_);
    results_.push_back(Text(u"") + numbers::formatInt(code) + u":" + Text(value) + u":" + Text(extra));
  }
  // Reading the flag also clears it, so one raised flag leads to one removal.
  bool takeStartupMessageFlag() override { return startupFlag.exchange(false); }
  void removeStartupMessage() override { ++removals; }

  int longPresses() const {
    std::scoped_lock lock(mutex_);
    int count = 0;
    // A long press is code 104 with value 51 and an empty extra, joined with colons; any other
    // result is left out of this count.
    for (const Text& r : results_) count += r == u"104:51:" ? 1 : 0;
    return count;
  }
  // Counts results of every kind, which lets a test show that nothing besides long presses was
  // reported.
  std::size_t resultCount() const {
    std::scoped_lock lock(mutex_);
    return results_.size();
  }

  std::atomic<bool> startupFlag{false};
  std::atomic<int> removals{0};

 private:
  mutable std::mutex mutex_;
  std::vector<Text> results_;
};

class TimerThreadTest : public ::testing::Test {
 protected:
  std::int64_t now() const { return clock_.now.load(); }
  // Moves the clock without a turn.
  void advance(std::int64_t ms) { clock_.now += ms; }
  // Empties the queue and returns the codes in order; poll gives 0 when nothing is left, which
  // ends the loop.
  std::vector<int> drain() {
    std::vector<int> codes;
    WorkQueue::Holder holder;
    while (const int code = timer_.queue().poll(holder)) codes.push_back(code);
    return codes;
  }

  // The timer is built from the owner and the clock, so both must be declared before it.
  RecordingTimerOwner owner_;
  test_support::FakeWorkerClock clock_;
  TimerThread timer_{owner_, clock_};
};

TEST_F(TimerThreadTest, APressReportsOnceOnTheFirstTurnPastItsDueTime) {
  struct Case {
    const char* name;
    std::int64_t delay;
    // Clock steps past the press before each turn; the long presses expected after each turn.
    std::vector<std::int64_t> clockAt;
    // Running totals, not reports per turn: {0, 0, 1, 1} means a single report, on the third turn.
    std::vector<int> reported;
  };
  // A press is due only once the clock is past press + delay: with 500 the turn at 500 reports
  // nothing and the one at 501 does. A delay of -50 puts the due time before the press, so the
  // first turn reports.
  const std::vector<Case> cases = {
      {"equal to press + delay is not yet due", 500, {499, 500, 501, 900}, {0, 0, 1, 1}},
      {"held far past the delay reports once", 300, {1000, 2000, 3000}, {1, 1, 1}},
      {"a delay of 0 reports on the first turn past the press", 0, {0, 1, 2}, {0, 1, 1}},
      {"a negative delay reports on the turn that takes it", -50, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingTimerOwner owner;
    test_support::FakeWorkerClock clock;
    TimerThread timer(owner, clock);
    const std::int64_t press = clock.now.load();
    timer.arm(press, c.delay);
    for (std::size_t i = 0; i < c.clockAt.size(); ++i) {
      clock.now = press + c.clockAt[i];
      ASSERT_TRUE(timer.turn());
      EXPECT_EQ(owner.longPresses(), c.reported[i]) << "turn " << i;
    }
    EXPECT_EQ(owner.resultCount(), static_cast<std::size_t>(owner.longPresses()));
  }
}

TEST_F(TimerThreadTest, AReleaseBeforeTheDelayCancelsThePress) {
  timer_.arm(now(), 500);
  // This turn takes the press, finds it not due and posts it again, so the release below has to
  // remove a re-posted message.
  ASSERT_TRUE(timer_.turn());
  advance(200);
  // The release, as the controller makes it.
  timer_.queue().removeCode(k50);
  advance(2000);
  // The queue is empty by now, and a turn on an empty queue still returns true.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(timer_.turn());
  EXPECT_EQ(owner_.longPresses(), 0);
}

TEST_F(TimerThreadTest, TwoPressesEachReportOnce) {
  const std::int64_t press = now();
  timer_.arm(press, 100);
  timer_.arm(press + 50, 100);
  // Each turn checks one message; the one not due goes behind the other.
  ASSERT_TRUE(timer_.turn());
  ASSERT_TRUE(timer_.turn());
  EXPECT_EQ(owner_.longPresses(), 0);
  // The presses are due past 100 and 150. At 120 the first reports and the second is posted again;
  // the next step brings the clock to 220, where the second reports too.
  advance(120);
  ASSERT_TRUE(timer_.turn());
  EXPECT_EQ(owner_.longPresses(), 1);
  ASSERT_TRUE(timer_.turn());
  EXPECT_EQ(owner_.longPresses(), 1);
  advance(100);
  ASSERT_TRUE(timer_.turn());
  EXPECT_EQ(owner_.longPresses(), 2);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(timer_.turn());
  EXPECT_EQ(owner_.longPresses(), 2);
  EXPECT_TRUE(drain().empty());
}

TEST_F(TimerThreadTest, StopBehindPressesEndsAfterThoseAheadOfIt) {
  const std::int64_t press = now();
  // Due 990 ms ago, so each press reports on the turn that takes it.
  timer_.arm(press - 1000, 10);
  timer_.arm(press - 1000, 10);
  timer_.queue().post(TimerThread::kStopCode);
  timer_.arm(press - 1000, 10);
  EXPECT_TRUE(timer_.turn());
  EXPECT_TRUE(timer_.turn());
  // False tells the caller to end its loop; only the stop message gives it here.
  EXPECT_FALSE(timer_.turn());
  EXPECT_EQ(owner_.longPresses(), 2);
  // The press behind the stop is never handled.
  EXPECT_EQ(drain(), std::vector<int>{k50});
}

TEST_F(TimerThreadTest, UnreadableTimesAreDroppedSilently) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* name;
    Text press;
    Text delay;
  };
  const std::vector<Case> cases = {
      {"a word as press time", u"soon", u"500"},
      {"a word as delay", numbers::formatInt(now()), u"long"},
      {"an empty delay", numbers::formatInt(now()), u""},
      {"a press time beyond 64 bits", u"99999999999999999999", u"1"},
      {"a sum that overflows", numbers::formatInt(kMax - 5), u"10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    timer_.queue().post(k50, c.press, c.delay);
    ASSERT_TRUE(timer_.turn());
    EXPECT_TRUE(drain().empty());
  }
  // 2^40 ms is about 35 years, enough to make any press that had survived the drop come due.
  advance(std::int64_t{1} << 40);
  ASSERT_TRUE(timer_.turn());
  EXPECT_EQ(owner_.resultCount(), 0u);
}

// Both ends of the 64-bit range: the lowest value plus -1 gives no due time, while the highest
// plus 0 still fits and is returned.
TEST_F(TimerThreadTest, DueTimeChecksTheSum) {
  EXPECT_EQ(TimerThread::dueTime(u"1000", u"250"), 1250);
  EXPECT_EQ(TimerThread::dueTime(u"-9223372036854775808", u"-1"), std::nullopt);
  EXPECT_EQ(TimerThread::dueTime(u"9223372036854775807", u"0"), std::numeric_limits<std::int64_t>::max());
}

TEST_F(TimerThreadTest, TheStartupMessageGoesOnTheFirstTurnWhateverIsQueued) {
  owner_.startupFlag = true;
  // Work already queued must not delay the startup message, so an unrelated code and a press not
  // yet due go in first.
  timer_.queue().post(77);
  timer_.arm(now(), 10'000);
  ASSERT_TRUE(timer_.turn());
  EXPECT_EQ(owner_.removals.load(), 1);
  ASSERT_TRUE(timer_.turn());
  EXPECT_EQ(owner_.removals.load(), 1);
}

// The release removes code 50 while the timer thread keeps taking and re-posting the same
// press: a press taken off the queue and posted again after the removal would fire later.
TEST_F(TimerThreadTest, AReleaseNeverMissesAPressTheTimerHoldsForAMoment) {
  std::atomic<bool> stop{false};
  std::thread timerTurns([&] {
    while (!stop.load()) timer_.turn();
  });
  int leftOver = 0;
  for (int round = 0; round < 2000; ++round) {
    // The fake clock stands still and the delay is 2^50 ms, so the press can never come due and
    // only the removal can take it away.
    timer_.arm(now(), std::int64_t{1} << 50);
    std::this_thread::yield();
    timer_.queue().removeCode(k50);
    // Nothing may come back once the release has run.
    std::this_thread::yield();
    // Whatever carries the press code here was posted again after the removal, which is the race
    // this test counts.
    WorkQueue::Holder holder;
    while (const int code = timer_.queue().poll(holder)) leftOver += code == k50 ? 1 : 0;
  }
  stop = true;
  // The thread has to be joined before it is destroyed, and joining also ensures that no turn is
  // still running when the counts are read.
  timerTurns.join();
  EXPECT_EQ(leftOver, 0);
  EXPECT_EQ(owner_.longPresses(), 0);
}

TEST(TimerThreadRealClock, APressHeldPastThreeHundredMillisecondsReportsOnce) {
  RecordingTimerOwner owner;
  TimerThread timer(owner);
  timer.start();
  // Taken before the timer's own press time, so the measured wait covers the whole delay and can
  // be held to at least 300 ms.
  const auto pressed = std::chrono::steady_clock::now();
  timer.arm(WorkerClock::system().nowMillis(), 300);
  // The limit of 3 seconds turns a report that never comes into a failed check instead of an
  // endless loop.
  while (owner.longPresses() == 0 && std::chrono::steady_clock::now() - pressed < std::chrono::seconds(3)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto waited = std::chrono::steady_clock::now() - pressed;
  EXPECT_EQ(owner.longPresses(), 1);
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  // One more turn or two changes nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  EXPECT_EQ(owner.longPresses(), 1);
  // Ends the running thread, and the bounded join fails the test if it does not stop in time.
  timer.queue().post(TimerThread::kStopCode);
  EXPECT_TRUE(timer.joinWithin(std::chrono::seconds(2)));
}

}  // namespace
}  // namespace vexnor
