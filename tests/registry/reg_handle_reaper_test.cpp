/*
 * Exercises the queue that runs clean-up actions once the entries tracking them are gone. Dropping
 * an entry queues its action; a drain then runs inline actions on the spot and defers the others
 * to a separate call. Most tests build a reaper without its thread and call these steps by hand,
 * so the counts between them are exact. The actions share one counter, which is reset before each
 * test.
 */
#include "registry/reg_handle_reaper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <stdexcept>

#include "foundation/diagnostics.h"
#include "registry/reg_inline_releasable.h"
#include "support/diagnostic_capture.h"

namespace vexnor {
namespace {

// Atomic because the reaper's own thread also counts here in the test that starts it.
std::atomic<int> ran{0};

class CountedInline : public RegInlineReleasable {
 public:
  void release() override { ++ran; }
};

class Counted : public RegReleasable {
 public:
  void release() override { ++ran; }
};

class Failing : public RegReleasable {
 public:
  void release() override { throw std::runtime_error("broken"); }
};

// Drains again from inside: a drain already running, so it returns at once.
class Reentering : public RegInlineReleasable {
 public:
  explicit Reentering(RegHandleReaper& reaper) : reaper_(reaper) {}
  // Runs inside a drain. If the inner call handled entries, the queue would be shorter afterwards.
  void release() override {
    const std::size_t before = reaper_.queuedCount();
    reaper_.drain();
    sawUnchanged = reaper_.queuedCount() == before;
  }
  bool sawUnchanged = false;

 private:
  RegHandleReaper& reaper_;
};

template <typename Action>
void release(RegHandleReaper& reaper, int count) {
  // The entry dies at the end of each pass, and that is what queues its action.
  for (int i = 0; i < count; ++i) RegTrackingEntry entry = reaper.registerObject(std::make_shared<Action>());
}

class RegHandleReaperTest : public ::testing::Test {
 protected:
  void SetUp() override { ran = 0; }
};

TEST_F(RegHandleReaperTest, ADrainHandlesAtMostTenThousandEntries) {
  RegHandleReaper reaper(false);
  release<CountedInline>(reaper, 12000);
  EXPECT_EQ(reaper.queuedCount(), 12000u);
  reaper.drain();
  EXPECT_EQ(ran.load(), 10000);
  EXPECT_EQ(reaper.queuedCount(), 2000u);
  reaper.drain();
  EXPECT_EQ(ran.load(), 12000);
}

// Of 150 actions, 100 move to the deferred list and 50 stay queued. None has run until runDeferred
// is called.
TEST_F(RegHandleReaperTest, ADrainDefersAtMostAHundredActions) {
  RegHandleReaper reaper(false);
  release<Counted>(reaper, 150);
  reaper.drain();
  EXPECT_EQ(ran.load(), 0);
  EXPECT_EQ(reaper.deferredCount(), 100u);
  EXPECT_EQ(reaper.queuedCount(), 50u);
  reaper.runDeferred();
  EXPECT_EQ(ran.load(), 100);
  EXPECT_EQ(reaper.deferredCount(), 0u);
}

TEST_F(RegHandleReaperTest, ASecondDrainReturnsAtOnce) {
  RegHandleReaper reaper(false);
  auto reentering = std::make_shared<Reentering>(reaper);
  { RegTrackingEntry entry = reaper.registerObject(reentering); }
  // Queued behind the reentering action, so the inner drain has something it could wrongly take.
  release<CountedInline>(reaper, 3);
  reaper.drain();
  EXPECT_TRUE(reentering->sawUnchanged);
  EXPECT_EQ(ran.load(), 3);
}

TEST_F(RegHandleReaperTest, FailuresAreReportedAndTheRestStillRuns) {
  test_support::DiagnosticCapture reports;
  {
    RegHandleReaper reaper(false);
    // The failing action goes first, so the counted one runs only if the error does not end the
    // loop.
    release<Failing>(reaper, 1);
    release<Counted>(reaper, 1);
    reaper.drain();
    reaper.runDeferred();
    EXPECT_EQ(ran.load(), 1);
    ASSERT_EQ(reports.size(), 1u);
  }
}

TEST_F(RegHandleReaperTest, TheThreadRunsReleasedActionsAndWhatIsLeftAtTheEnd) {
  {
    RegHandleReaper reaper(true);
    release<Counted>(reaper, 5);
    // Joined here, after the queue has run dry.
  }
  EXPECT_EQ(ran.load(), 5);
}

TEST_F(RegHandleReaperTest, AnEntryQueuesItsActionOnceWhenItGoes) {
  RegHandleReaper reaper(false);
  RegTrackingEntry kept = reaper.registerObject(std::make_shared<CountedInline>());
  EXPECT_EQ(reaper.queuedCount(), 0u);
  RegTrackingEntry moved = std::move(kept);
  EXPECT_FALSE(kept.isTracking());
  // Assigning an empty entry drops the tracked one. The moved-from entry queues nothing, hence one
  // action and not two.
  moved = RegTrackingEntry();
  EXPECT_EQ(reaper.queuedCount(), 1u);
}

TEST_F(RegHandleReaperTest, TheModeProperty) {
  struct Case {
    const char* value;
    int mode;
    const char* message;
  } cases[] = {
      {nullptr, 1, ""},
      {"0", 0, "Registry handle reaper: mode 0\n"},
      {"weak", 1, "Registry handle reaper: mode 1\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    // Without a value the mode is 1 and nothing is printed; a given value has its mode reported.
    EXPECT_EQ(RegHandleReaper::modeFromProperty(c.value, out), c.mode);
    EXPECT_EQ(out.str(), c.message);
  }
  EXPECT_EQ(RegHandleReaper::getInstance().getMode(), 1);
}

}  // namespace
}  // namespace vexnor
