// The playback thread's commands, states and reports over fake sequencers, turn by turn.
#include "control/workers/playback_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "control/fake_worker_clock.h"
#include "control/playback_fakes.h"
#include "support/diagnostic_capture.h"

namespace vexnor {
namespace {

using test_support::FakePiece;
using Codes = std::vector<int>;
using State = PlaybackThread::State;

constexpr int k40 = PlaybackThread::kPlayingNotification;
constexpr int k41 = PlaybackThread::kEndedNotification;
// 4800 ticks keep the arithmetic exact at the quarters: 1200 ticks are 2500 ten-thousandths and
// 2400 are 5000.
constexpr std::int64_t kLength = 4800;
const Text kPiece = u"/scores/piece.mid";
const Text kOther = u"/scores/other.mid";

// Runs the playback thread without starting it: each test calls turn() on its own thread, so a
// command is taken and its notifications are recorded before the call returns, with no waiting.
// Only the two tests at the end start a real thread. The usual path is put() a piece, play() it,
// move the piece by hand, then compare the codes of the next turn.
class PlaybackThreadTest : public ::testing::Test {
 protected:
  // Stores path and start, sets '(' and runs the turn that takes it; the reports of that turn.
  Codes play(const Text& path, std::int64_t start = PlaybackThread::kFromTheBeginning) {
    // Path and start are stored before the command, because the turn that takes the command uses
    // what is stored by then. On a running thread that could be at once.
    thread_.setPath(path);
    thread_.setStart(start);
    EXPECT_TRUE(thread_.setCommand(PlaybackThread::kStartCommand));
    return turn();
  }
  Codes command(char16_t command) {
    EXPECT_TRUE(thread_.setCommand(command));
    return turn();
  }
  // One turn; the notifications it made.
  Codes turn() {
    // Drops what was recorded outside this turn, so the result holds this turn's codes alone. The
    // helper also expects turn() to return true, so a test that sends the end command has to call
    // thread_.turn() itself.
    sink_.take();
    EXPECT_TRUE(thread_.turn());
    return sink_.take();
  }

  test_support::DiagnosticCapture reports_;
  test_support::FakeSequencers sequencers_;
  test_support::RecordingSink sink_;
  test_support::FakeWorkerClock clock_;
  // Declared last so that it is destroyed first, while the sink, the sequencers and the clock it
  // was given still exist.
  PlaybackThread thread_{sink_, sequencers_, clock_};
};

// The tick is length x start / 10000, cut down: 4800 x 2500 / 10000 = 1200, and 4800 x 9999 /
// 10000 = 4799.52 gives 4799. A start of zero or below makes no seek at all.
TEST_F(PlaybackThreadTest, TheStartPointPicksTheFirstTick) {
  constexpr std::int64_t kHuge = std::int64_t{1} << 62;
  struct Case {
    std::int64_t length;
    std::int64_t start;
    std::optional<std::int64_t> seek;  // none: played from the beginning
  };
  const Case cases[] = {
      {kLength, PlaybackThread::kFromTheBeginning, std::nullopt},
      {kLength, 0, std::nullopt},
      {kLength, -300, std::nullopt},
      {kLength, 2500, 1200},
      {kLength, 9999, 4799},
      {kLength, 10000, kLength},
      // Only the low 32 bits of the start point count.
      {kLength, (std::int64_t{1} << 32) + 2500, 1200},
      // length x start does not fit in 64 bits.
      {kHuge, 5000, kHuge / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " at " << c.start);
    // Putting the same path again replaces the piece the next open gives, so each case looks at a
    // fresh one although the thread is shared.
    const auto piece = sequencers_.put(kPiece, c.length);
    play(kPiece, c.start);
    // An empty seekedTo() means that seek was never called, which is not the same as a seek to
    // tick 0.
    EXPECT_EQ(piece->seekedTo(), c.seek);
    // Counts starts instead of asking running(): in the case that seeks to 4800 the fake already
    // stands at its end and is not running, though its start succeeded.
    EXPECT_EQ(piece->starts(), 1);
    EXPECT_EQ(thread_.startPoint(), PlaybackThread::kFromTheBeginning)
        << "every start resets the start point";
    EXPECT_EQ(thread_.pendingCommand(), PlaybackThread::kNoCommand);
  }
}

// The share is position x 10000 / length, cut down: 4799 x 10000 / 4800 = 9997.9 gives 9997, and 1
// of 3 gives 3333. The last case must stay at 9999, because a piece one tick short of its end is
// not finished. Going through double would round 2^62 - 1 up to 2^62 and give 10000.
TEST_F(PlaybackThreadTest, ProgressIsTheShareOfTheLengthInTenThousandths) {
  constexpr std::int64_t kHuge = std::int64_t{1} << 62;
  struct Case {
    std::int64_t length;
    std::int64_t position;
    std::int64_t progress;
  };
  const Case cases[] = {
      {kLength, 0, 0}, {kLength, 1200, 2500},    {kLength, 4799, 9997},
      {3, 1, 3333},    {kHuge, kHuge / 4, 2500}, {kHuge, kHuge - 1, 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " of " << c.length);
    const auto piece = sequencers_.put(kPiece, c.length);
    play(kPiece);
    // Moved after play(), so the start's own turn is over and the next turn reports this position.
    // All the positions lie below the length; at the length the turn would report the end instead.
    piece->moveTo(c.position);
    EXPECT_EQ(turn(), Codes{k40});
    EXPECT_EQ(thread_.progress(), c.progress);
  }
}

TEST_F(PlaybackThreadTest, APiecePlayedToItsEndReportsItsEndOnce) {
  const auto piece = sequencers_.put(kPiece, kLength);
  EXPECT_EQ(play(kPiece), Codes{k40});
  EXPECT_EQ(thread_.state(), State::kPlaying);
  for (const std::int64_t position : {1200, 2400, 3600}) {
    piece->moveTo(position);
    EXPECT_EQ(turn(), Codes{k40}) << position;
  }
  EXPECT_FALSE(piece->closed());
  // At its length the fake stops counting as running without any stop() call, as a piece that
  // plays out does.
  piece->moveTo(kLength);
  EXPECT_EQ(turn(), Codes{k41});
  EXPECT_EQ(thread_.progress(), PlaybackControl::kFullPiece);
  EXPECT_EQ(thread_.state(), State::kIdle);
  // Its output goes with its end, so an output file is complete and stops growing.
  EXPECT_TRUE(piece->closed());
  EXPECT_EQ(turn(), Codes{});
  EXPECT_EQ(turn(), Codes{});
  EXPECT_EQ(thread_.progress(), PlaybackControl::kFullPiece) << "the closed piece keeps its position";
}

TEST_F(PlaybackThreadTest, AStartWhilePlayingClosesTheOldPieceWithoutItsEnd) {
  // The test keeps its own pointer, so it can still ask the first piece after the thread has
  // dropped it.
  const auto first = sequencers_.put(kPiece, kLength);
  play(kPiece);
  first->moveTo(3600);
  // Brings the reported progress to 7500, so the 0 expected below can only come from the second
  // piece.
  turn();
  const auto second = sequencers_.put(kOther, kLength);
  // Exactly one code: closing the old piece must not slip an end in before the new piece's first
  // report.
  EXPECT_EQ(play(kOther), Codes{k40});
  EXPECT_TRUE(first->closed());
  EXPECT_EQ(second->starts(), 1);
  EXPECT_EQ(thread_.progress(), 0);
  EXPECT_EQ(thread_.state(), State::kPlaying);
}

TEST_F(PlaybackThreadTest, AStartFromAPausedPieceClosesItToo) {
  const auto first = sequencers_.put(kPiece, kLength);
  play(kPiece);
  // Pausing stops the sequencer but leaves it open, so closing the old piece must not depend on
  // whether it is running.
  command(PlaybackThread::kPauseCommand);
  ASSERT_FALSE(first->running());
  sequencers_.put(kOther, kLength);
  play(kOther);
  EXPECT_TRUE(first->closed()) << "a paused piece would keep its audio device";
}

TEST_F(PlaybackThreadTest, EachStopReportsAnEnd) {
  EXPECT_EQ(command(PlaybackThread::kStopCommand), Codes{}) << "nothing to stop";
  const auto piece = sequencers_.put(kPiece, kLength);
  play(kPiece);
  piece->moveTo(1200);
  EXPECT_EQ(command(PlaybackThread::kStopCommand), Codes{k41});
  EXPECT_TRUE(piece->closed());
  EXPECT_EQ(thread_.state(), State::kIdle);
  // Closing froze the position at 1200 of 4800, so the progress can still be read after the stop.
  EXPECT_EQ(thread_.progress(), 2500);
  EXPECT_EQ(turn(), Codes{});
  // The closed piece is still the current one: stopping it again reports again.
  EXPECT_EQ(command(PlaybackThread::kStopCommand), Codes{k41});
  thread_.stopPlayback();
  EXPECT_EQ(turn(), Codes{k41});
}

// stopPlayback() works in the caller: the piece is closed when it returns, while the report is
// left to the next turn. The state kEnded carries the end over to that turn.
TEST_F(PlaybackThreadTest, StopPlaybackFromTheDispatcherEndsOnTheNextTurn) {
  const auto piece = sequencers_.put(kPiece, kLength);
  play(kPiece);
  thread_.stopPlayback();
  EXPECT_TRUE(piece->closed());
  EXPECT_EQ(thread_.state(), State::kEnded);
  EXPECT_EQ(turn(), Codes{k41});
  EXPECT_EQ(thread_.state(), State::kIdle);
}

// The same command, or toggle(), both pauses and resumes. The state stays kPlaying in between, so
// a turn has to tell a paused piece from one that ran out, as neither is running.
TEST_F(PlaybackThreadTest, APausedPieceReportsNothingAndKeepsItsProgress) {
  const auto piece = sequencers_.put(kPiece, kLength);
  play(kPiece);
  piece->moveTo(2400);
  turn();
  // By command and from the dispatcher alike.
  for (const bool byCommand : {true, false}) {
    SCOPED_TRACE(byCommand ? "command" : "toggle");
    if (byCommand) {
      EXPECT_EQ(command(PlaybackThread::kPauseCommand), Codes{});
    } else {
      thread_.toggle();
      EXPECT_EQ(turn(), Codes{});
    }
    EXPECT_FALSE(piece->running());
    EXPECT_EQ(turn(), Codes{});
    EXPECT_EQ(thread_.progress(), 5000);
    EXPECT_EQ(thread_.state(), State::kPlaying);
    if (byCommand) {
      EXPECT_EQ(command(PlaybackThread::kPauseCommand), Codes{k40});
    } else {
      thread_.toggle();
      EXPECT_EQ(turn(), Codes{k40});
    }
    EXPECT_TRUE(piece->running());
  }
}

// Whatever step fails, the outcome is the same: one end, the idle state, a diagnostic with the
// reason, a message to take, and no current piece.
TEST_F(PlaybackThreadTest, APieceThatCannotStartReportsOneEndAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(FakePiece&)> spoil;  // none: the file is missing
    // The refused seek needs a start above zero; with 0 no seek is made and the piece would simply
    // play.
    std::int64_t start;
    const char* reason;
  };
  // Has to match "/scores/" plus the case's name, as the loop below builds it; open() then throws
  // instead of answering with an error text.
  sequencers_.breakOn(u"/scores/broken");
  const Case cases[] = {
      {"missing file", nullptr, 0, test_support::FakeSequencers::kMissing},
      {"broken", nullptr, 0, "the synthesizer broke"},
      {"seek refused", [](FakePiece& p) { p.refuseSeek(); }, 2500, "start point"},
      {"start refused", [](FakePiece& p) { p.refuseStart(); }, 0, "did not start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a message left by an earlier case could satisfy the check of the reason.
    reports_.clear();
    const Text path = u"/scores/" + fromUtf8(c.name);
    std::shared_ptr<FakePiece> piece;
    if (c.spoil) {
      piece = sequencers_.put(path, kLength);
      c.spoil(*piece);
    }
    EXPECT_EQ(play(path, c.start), Codes{k41});
    EXPECT_EQ(thread_.state(), State::kIdle);
    EXPECT_EQ(thread_.startPoint(), PlaybackThread::kFromTheBeginning);
    EXPECT_TRUE(reports_.contains(c.reason)) << testing::PrintToString(reports_.messages());
    // The window's words for it, taken once.
    const std::string told = toUtf8(thread_.takeStartFailure());
    EXPECT_EQ(told.rfind("Playback did not start: ", 0), 0u) << told;
    EXPECT_NE(told.find(c.reason), std::string::npos) << told;
    EXPECT_EQ(thread_.takeStartFailure(), u"");
    if (piece) {
      // A refused start returns before the fake counts it. The piece was opened all the same, so
      // it must be closed.
      EXPECT_EQ(piece->starts(), 0);
      EXPECT_TRUE(piece->closed());
    }
    EXPECT_EQ(turn(), Codes{});
    // Unlike a piece that was stopped, which stays current and reports an end at every further
    // stop.
    EXPECT_EQ(command(PlaybackThread::kStopCommand), Codes{}) << "no piece is left to stop";
  }
}

// The one end stands for both the piece that was cut off and the start that failed.
TEST_F(PlaybackThreadTest, AFailedStartAfterAPlayingPieceEndsOnce) {
  sequencers_.put(kPiece, kLength);
  play(kPiece);
  EXPECT_EQ(play(u"/scores/missing.mid"), Codes{k41});
  EXPECT_EQ(turn(), Codes{});
}

TEST_F(PlaybackThreadTest, AnEmptyPieceEndsAtOnceNotWithTheLastPiecesProgress) {
  const auto first = sequencers_.put(kPiece, kLength);
  play(kPiece);
  first->moveTo(kLength);
  EXPECT_EQ(turn(), Codes{k41});
  ASSERT_EQ(thread_.progress(), PlaybackControl::kFullPiece);
  // A piece whose position the sequencer cannot tell: the progress is its own, from nothing.
  const auto second = sequencers_.put(kOther, kLength);
  // The fake's start() ignores this flag, so the start succeeds and just the questions about
  // length, position and running throw.
  second->failQuestions(true);
  EXPECT_EQ(play(kOther), Codes{});
  EXPECT_EQ(thread_.progress(), 0);
  EXPECT_EQ(thread_.state(), State::kPlaying);
  // An empty piece has nothing to play: it ends on its first turn, once.
  sequencers_.put(u"/scores/empty.mid", 0);
  // With length 0 the position 0 is not below the length, so the fake is not running even right
  // after its start.
  EXPECT_EQ(play(u"/scores/empty.mid"), Codes{k41});
  EXPECT_EQ(turn(), Codes{});
}

// There is room for one command, and the first one wins. Even the end command is refused while
// another waits, so a caller that must get it through has to look at the result and try again.
TEST_F(PlaybackThreadTest, ACommandSetWhileAnotherIsPendingIsDropped) {
  sequencers_.put(kPiece, kLength);
  thread_.setPath(kPiece);
  EXPECT_TRUE(thread_.setCommand(PlaybackThread::kStartCommand));
  EXPECT_FALSE(thread_.setCommand(PlaybackThread::kStopCommand));
  EXPECT_FALSE(thread_.setCommand(PlaybackThread::kEndCommand));
  EXPECT_EQ(thread_.pendingCommand(), PlaybackThread::kStartCommand);
  EXPECT_EQ(turn(), Codes{k40});
  EXPECT_EQ(thread_.state(), State::kPlaying) << "the stop was dropped";
  EXPECT_EQ(thread_.pendingCommand(), PlaybackThread::kNoCommand);
  EXPECT_TRUE(thread_.setCommand(PlaybackThread::kStopCommand));
}

TEST_F(PlaybackThreadTest, EndStopsAndClosesThePieceAndReportsNothing) {
  const auto piece = sequencers_.put(kPiece, kLength);
  play(kPiece);
  sink_.take();
  ASSERT_TRUE(thread_.setCommand(PlaybackThread::kEndCommand));
  // Calls the thread directly, since false is the expected answer here: it tells the loop to
  // finish.
  EXPECT_FALSE(thread_.turn());
  EXPECT_TRUE(piece->closed());
  EXPECT_FALSE(piece->running());
  EXPECT_EQ(sink_.codes(), Codes{});
  EXPECT_EQ(thread_.pendingCommand(), PlaybackThread::kEndCommand) << "'d' stays: no command follows it";
}

TEST_F(PlaybackThreadTest, AFailureWhileAskingThePieceIsReportedAndPlaybackGoesOn) {
  const auto piece = sequencers_.put(kPiece, kLength);
  play(kPiece);
  piece->failQuestions(true);
  // A turn that gets no answer must not take the silence for the end of the piece.
  EXPECT_EQ(turn(), Codes{});
  EXPECT_TRUE(reports_.contains("does not answer"));
  piece->failQuestions(false);
  piece->moveTo(kLength);
  EXPECT_EQ(turn(), Codes{k41});
}

TEST_F(PlaybackThreadTest, AFailingNotificationIsReportedAndPlaybackGoesOn) {
  const auto piece = sequencers_.put(kPiece, kLength);
  sink_.onNotification = [](int code) {
    // RecordingSink stores the code before it calls this, so the code still shows up in the turn's
    // result although the callback throws.
    if (code == k40) throw std::runtime_error("the window is gone");
  };
  EXPECT_EQ(play(kPiece), Codes{k40});
  EXPECT_TRUE(reports_.contains("the window is gone"));
  piece->moveTo(kLength);
  EXPECT_EQ(turn(), Codes{k41});
}

// The controller calls back into the thread from its notifications (reading the progress, a
// stop command run there): the thread's lock must not be held then.
TEST_F(PlaybackThreadTest, NotificationsComeOutsideTheLock) {
  const auto piece = sequencers_.put(kPiece, kLength);
  std::vector<std::int64_t> seen;
  sink_.onNotification = [&](int code) {
    seen.push_back(thread_.progress());
    // Stops from inside the turn that reports progress; the end then comes with the following
    // turn, not nested in this one.
    if (code == k40) thread_.stopPlayback();
    // The piece is closed by now and FakePiece refuses to start once closed, so toggling cannot
    // bring it back.
    if (code == k41) thread_.toggle();
  };
  piece->moveTo(0);
  EXPECT_EQ(play(kPiece), Codes{k40});
  EXPECT_EQ(turn(), Codes{k41});
  EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 0}));
}

TEST_F(PlaybackThreadTest, TheThreadPlaysOnItsOwnAndEndsOnD) {
  const auto piece = sequencers_.put(kPiece, kLength);
  // Turns follow each other after a short real pause.
  clock_.onPause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
  thread_.start();
  thread_.setPath(kPiece);
  ASSERT_TRUE(thread_.setCommand(PlaybackThread::kStartCommand));
  ASSERT_TRUE(sink_.waitFor(k40, std::chrono::seconds(10)));
  piece->moveTo(kLength);
  ASSERT_TRUE(sink_.waitFor(k41, std::chrono::seconds(10)));
  // Turns go on after the end; none reports again.
  const int pauses = clock_.pauses.load();
  while (clock_.pauses.load() < pauses + 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(sink_.count(k41), 1);
  // Retries because a command is refused while an earlier one is still pending.
  while (!thread_.setCommand(PlaybackThread::kEndCommand))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(thread_.joinWithin(std::chrono::seconds(10)));
  EXPECT_TRUE(piece->closed());
}

TEST_F(PlaybackThreadTest, ARunningThreadEndsWithItsOwnerEvenWithACommandPending) {
  clock_.onPause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
  auto thread = std::make_unique<PlaybackThread>(sink_, sequencers_, clock_);
  thread->start();
  // A start that cannot be taken: no file.
  thread->setPath(kPiece);
  thread->setCommand(PlaybackThread::kStartCommand);
  // The start command may still be pending here, and then an end command set in the ordinary way
  // would be refused. The destructor has to end the loop even so.
  thread.reset();  // would hang if the thread did not end
  SUCCEED();
}

}  // namespace
}  // namespace vexnor
