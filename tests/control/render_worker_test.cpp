// The render overlay worker turn by turn, with a fake window and clock: what posts and
// removals leave in the request list, which turns draw a frame and what the controller hears.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "control/render/render_request.h"
#include "control/render/render_texts.h"
#include "control/render_fixture.h"

namespace vexnor {
namespace {

using test_support::FakeRenderOwner;

// The marker inside the text is what makes the worker treat a request as a signal.
const Text kSignal = Text(u"export ") + texts::kRenderSignalMarker;

// One step of a running story. The list and the active flag are checked right after act, before
// the worker has turned; the notifications and the frame are checked after one turn.
struct TurnStep {
  const char* what;
  std::function<void(RenderWorker&, FakeRenderOwner&)> act;
  std::vector<Text> requests;  // after the step, oldest first
  bool active;
  // What one turn after the step tells the controller, and whether it draws a new frame.
  std::vector<Text> notified;
  // True when the turn replaced the published frame, even if the new one looks the same.
  bool drawn;
};

class RenderWorkerTurns : public test_support::RenderTest {};

// All steps share one worker, so each starts from the list the one before left, and moving or
// removing a step changes what later ones expect. A refused post still gives "1" and a new frame,
// because a turn with an active overlay redraws it. Removing the last request also gives "1", but
// with no new frame.
TEST_F(RenderWorkerTurns, PostsRemovalsAndTurns) {
  const std::vector<TurnStep> steps = {
      {"a plain text goes up",
       [](RenderWorker& w, FakeRenderOwner&) { w.postItems(u"Saving"); },
       {u"Saving"},
       true,
       {u"1"},
       true},
      {"a plain text over a plain text is no post",
       [](RenderWorker& w, FakeRenderOwner&) { w.postText(u"Loading", u""); },
       {u"Saving"},
       true,
       {u"1"},
       true},
      {"buttons go up",
       [](RenderWorker& w, FakeRenderOwner&) { w.postText(u"Choose", u"yes|Yes;no|No;"); },
       {u"Saving", u"Choose"},
       true,
       {u"1"},
       true},
      {"the same buttons again are no post, whatever the text",
       [](RenderWorker& w, FakeRenderOwner&) { w.postRequest(u"Choose again", u"yes|Yes;no|No;", u"code"); },
       {u"Saving", u"Choose"},
       true,
       {u"1"},
       true},
      {"while the window paints the draw waits, with no repaint",
       [](RenderWorker&, FakeRenderOwner& o) { o.painting = true; },
       {u"Saving", u"Choose"},
       true,
       {},
       false},
      {"a text no request has leaves a notice that waits for its answer",
       [](RenderWorker& w, FakeRenderOwner& o) {
         // Painting must end first, or this turn would wait like the one before and tell the
         // controller nothing.
         o.painting = false;
         w.removeRequest(u"Nothing like it");
       },
       {u"Saving", u"Choose"},
       true,
       {u"1"},
       true},
      {"its answer takes it down by its text",
       [](RenderWorker& w, FakeRenderOwner&) { w.removeRequest(u"Choose"); },
       {u"Saving"},
       true,
       {u"1"},
       true},
      {"compared with the request drawn last: plain over plain again",
       [](RenderWorker& w, FakeRenderOwner&) { w.postItems(u"Ready"); },
       {u"Saving"},
       true,
       {u"1"},
       true},
      {"a text no request has removes the newest plain text, and the last turns the overlay off",
       [](RenderWorker& w, FakeRenderOwner&) { w.removeRequest(u"Nothing like it"); },
       {},
       false,
       {u"1"},
       false},
      {"a signal is handed on instead of drawn",
       [](RenderWorker& w, FakeRenderOwner&) { w.postItems(kSignal); },
       {kSignal},
       true,
       {u"50", u"1"},
       false},
      {"and again on the next turn",
       [](RenderWorker&, FakeRenderOwner&) {},
       {kSignal},
       true,
       {u"50", u"1"},
       false},
      {"removed by its text",
       [](RenderWorker& w, FakeRenderOwner&) { w.removeRequest(kSignal); },
       {},
       false,
       {u"1"},
       false},
      {"paused: posting does nothing",
       [](RenderWorker& w, FakeRenderOwner&) {
         // Posted before the pause, so it stays. The buttons and the removal after it are both
         // ignored, yet the turn still draws: pausing stops changes to the list, not drawing.
         w.postItems(u"Last words");
         w.setPaused(true);
         w.postText(u"Later", u"a|A;");
         w.removeRequest(u"Last words");
       },
       {u"Last words"},
       true,
       {u"1"},
       true},
  };

  RenderWorker& worker = makeWorker();
  for (const TurnStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(worker, *owner_);
    EXPECT_EQ(worker.requestTexts(), step.requests);
    EXPECT_EQ(worker.isActive(), step.active);
    // Taken after the step and before the turn, so that a difference can only come from the turn.
    const auto before = worker.frame();
    ASSERT_TRUE(worker.runTurn());
    EXPECT_EQ(owner_->takeNotifications(), step.notified);
    EXPECT_EQ(worker.frame() != before, step.drawn);
  }
}

// Follows the button text, not the line shown above the buttons.
TEST_F(RenderWorkerTurns, LastItemTextFollowsPostsAndIsClearedByRemovals) {
  RenderWorker& worker = makeWorker();
  worker.postText(u"Choose", u"yes|Yes;");
  EXPECT_EQ(worker.lastItemText(), u"yes|Yes;");
  worker.removeRequest(u"Choose");
  EXPECT_EQ(worker.lastItemText(), u"");
}

// A turn on an empty queue polls 0 and carries on. Code 7 is polled and recorded but has no
// effect, and the end code makes runTurn return false, which is how the thread's loop learns to
// stop.
TEST_F(RenderWorkerTurns, OnlyTheCodesOneAndHundredAct) {
  RenderWorker& worker = makeWorker();
  EXPECT_TRUE(worker.runTurn());  // an empty queue
  EXPECT_EQ(worker.lastPollResult(), 0);
  worker.postCode(7);
  EXPECT_TRUE(worker.runTurn());
  EXPECT_EQ(worker.lastPollResult(), 7);
  // Covers the empty turn as well, since nothing was taken before.
  EXPECT_TRUE(owner_->takeNotifications().empty());
  worker.postCode(RenderWorker::kEndCode);
  EXPECT_FALSE(worker.runTurn());
  EXPECT_EQ(worker.lastPollResult(), RenderWorker::kEndCode);
}

TEST_F(RenderWorkerTurns, DrawsDoNotPileUpAheadOfCodeHundred) {
  RenderWorker& worker = makeWorker();
  // The button texts differ because repeating one would be refused as no post. These four posts
  // and the removal would leave five draws if they queued up; the end code must come second, not
  // sixth.
  for (const char16_t* buttons : {u"a|A;", u"b|B;", u"c|C;", u"d|D;"}) worker.postText(u"Choose", buttons);
  worker.removeRequest(u"no such text");
  worker.postCode(RenderWorker::kEndCode);
  EXPECT_TRUE(worker.runTurn());  // the one draw waiting
  EXPECT_FALSE(worker.runTurn());
}

TEST_F(RenderWorkerTurns, PostsPauseTheCallerOutsideTheLock) {
  RenderWorker& worker = makeWorker();
  // During the pause another thread posts and reads the list: it would wait for ever if the
  // pause held the worker's lock.
  std::vector<Text> seenDuringPause;
  bool first = true;
  // Runs on the posting thread, inside postItems, so the other thread works while that call is
  // still in progress.
  clock_.onPause = [&] {
    // Only the first pause starts a thread; any later one returns at once.
    if (!std::exchange(first, false)) return;
    std::promise<std::vector<Text>> seen;
    std::future<std::vector<Text>> result = seen.get_future();
    // The lambda owns the promise and is mutable because set_value changes it. The thread is
    // detached since joining one stuck on the lock would hang the test, where the timed wait below
    // fails it after five seconds.
    std::thread([&worker, promise = std::move(seen)]() mutable {
      worker.removeRequest(u"Busy");
      promise.set_value(worker.requestTexts());
    }).detach();
    // A failed assertion leaves only this lambda, not the test.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    seenDuringPause = result.get();
  };
  worker.postItems(u"Busy");
  // Still one pause after the other thread's removal, so removeRequest does not pause its caller.
  EXPECT_EQ(clock_.pauses.load(), 1);
  // Busy was already on the list when the pause began, and the removal took it off. Had it been
  // added afterwards it would still be there, and the last check would find it.
  EXPECT_TRUE(seenDuringPause.empty());

  worker.postRequestNoPause(u"Engine busy", u"", u"");
  EXPECT_EQ(clock_.pauses.load(), 1);
  EXPECT_EQ(worker.requestTexts(), std::vector<Text>{u"Engine busy"});
}

TEST_F(RenderWorkerTurns, TheThreadRedrawsUntilCodeHundred) {
  RenderWorker& worker = makeWorker();
  // Each pause of the thread lets real time pass, so the test's thread gets its turns.
  clock_.onPause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
  worker.start();
  worker.postItems(u"Working");
  while (!worker.frame()) std::this_thread::yield();
  // Sent only once a frame exists, so the thread is known to have drawn before it is told to end.
  worker.postCode(RenderWorker::kEndCode);
  // The thread must be finished before its last poll result is read.
  worker.join();
  EXPECT_EQ(worker.lastPollResult(), RenderWorker::kEndCode);
}

TEST_F(RenderWorkerTurns, ButtonsOfTheShownFrameAnswerWindowPoints) {
  RenderWorker& worker = makeWorker();
  worker.setCanvasOrigin(1000.0f, 500.0f);
  worker.postText(u"Choose", u"yes|Yes;no|No;");
  // Buttons get their bounds when a frame is drawn, so there is nothing to hit before this turn.
  ASSERT_TRUE(worker.runTurn());
  const auto frame = worker.frame();
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->buttons().size(), 2u);
  const BoxValue& second = frame->buttons()[1].bounds;
  // Bounds count from the frame's corner and buttonAt takes window points, so the origin is added.
  // The same point without it lies outside the overlay and gives an empty name.
  EXPECT_EQ(worker.buttonAt(1000.0f + second.centerX(), 500.0f + second.centerY()), u"no");
  EXPECT_EQ(worker.buttonAt(second.centerX(), second.centerY()), u"");
}

// Each expected pair is a button's name and its label, in the order of the text.
struct ButtonCase {
  const char16_t* itemText;
  std::vector<std::pair<Text, Text>> buttons;
};

// An entry needs a name and a label, both filled: "yes|" gives no button, while a third field, as
// in "no|No|extra", is dropped. The last entry may go without its separator if there is one
// earlier in the text.
TEST(RenderRequestButtons, EntriesWithANameAndALabel) {
  const std::vector<ButtonCase> cases = {
      {u"yes|Yes;no|No;", {{u"yes", u"Yes"}, {u"no", u"No"}}},
      {u"yes|Yes;no|No", {{u"yes", u"Yes"}, {u"no", u"No"}}},
      {u"yes|Yes", {}},    // no entry separator: no buttons
      {u";yes|Yes;", {}},  // the separator must come after the first character
      {u"yes|Yes;;no|No;", {{u"yes", u"Yes"}, {u"no", u"No"}}},  // empty entries skipped
      {u"yes;no|No;", {{u"no", u"No"}}},                         // an entry with one field is skipped
      {u"yes|;no|No|extra;", {{u"no", u"No"}}},
      {u"", {}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(toUtf8(c.itemText));
    RenderRequest request;
    request.itemText = c.itemText;
    std::vector<std::pair<Text, Text>> got;
    for (const PanelItem& item : request.buttons()) {
      EXPECT_TRUE(item.ownHeight);
      got.emplace_back(item.name, item.text);
    }
    // Compares the whole list, so order and stray buttons count too.
    EXPECT_EQ(got, c.buttons);
  }
}

}  // namespace
}  // namespace vexnor
