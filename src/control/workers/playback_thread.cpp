#include "control/workers/playback_thread.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "control/workers/playback_texts.h"
#include "foundation/diagnostics.h"
#include "foundation/numbers.h"

namespace vexnor {

PlaybackThread::PlaybackThread(NotificationSink& sink, MidiSequencerSource& sequencers,
                               const WorkerClock& clock)
    : sink_(sink), sequencers_(sequencers), clock_(clock) {}

PlaybackThread::~PlaybackThread() {
  // The owner is going: 'd' goes in even over a pending command, so that the thread ends; the
  // thread object, the last member, joins it before the piece and the lock go.
  command_.store(kEndCommand);
}

void PlaybackThread::setPath(Text path) { path_.set(std::move(path)); }

void PlaybackThread::setStart(std::int64_t start) { start_.store(start); }

std::int64_t PlaybackThread::progress() const { return progress_.load(); }

bool PlaybackThread::setCommand(char16_t command) {
  char16_t none = kNoCommand;
  return command_.compare_exchange_strong(none, command);
}

void PlaybackThread::toggle() {
  std::scoped_lock lock(mutex_);
  togglePiece();
}

void PlaybackThread::stopPlayback() {
  std::scoped_lock lock(mutex_);
  stopPiece();
}

Text PlaybackThread::takeStartFailure() {
  return startFailure_.update([](Text& failure) { return std::exchange(failure, Text()); });
}

void PlaybackThread::start() {
  if (started_.exchange(true)) return;
  thread_.start([this] { run(); }, texts::kPlaybackThreadName);
}

bool PlaybackThread::joinWithin(std::chrono::milliseconds bound) { return thread_.joinWithin(bound); }

void PlaybackThread::run() {
  for (;;) {
    bool goOn = true;
    try {
      goOn = turn();
    } catch (...) {
      reportFailure(texts::kPlaybackTurnFailed, std::current_exception());
    }
    if (!goOn) return;
    try {
      clock_.sleepMillis(kTurnMillis);
    } catch (...) {
      reportFailure(texts::kPlaybackTurnFailed, std::current_exception());
    }
  }
}

bool PlaybackThread::turn() {
  const char16_t command = command_.load();
  Reports reports;
  {
    std::scoped_lock lock(mutex_);
    if (command == kEndCommand) {
      // Stopped and freed here rather than left to the process exit: the sound stops and an
      // output file is completed.
      closePiece();
      return false;
    }
    if (command == kStartCommand) {
      startPiece();
    } else if (command == kStopCommand) {
      command_.store(kNoCommand);
      stopPiece();
    } else if (command == kPauseCommand) {
      command_.store(kNoCommand);
      togglePiece();
    }
    reports = takeReports();
  }
  if (reports.playing) notify(kPlayingNotification);
  if (reports.ended) notify(kEndedNotification);
  return true;
}

void PlaybackThread::startPiece() {
  // Path and start are taken before the command is cleared: the controller stores the next
  // piece's before it can set the next '('.
  const Text path = path_.get();
  const auto startPoint = static_cast<std::int32_t>(start_.exchange(kFromTheBeginning));
  command_.store(kNoCommand);
  // The piece before goes whatever its state: a paused one would keep its audio device.
  closePiece();
  // A new piece starts from nothing, so an empty piece never reports the last one's end.
  progress_.store(0);
  std::string failure;
  try {
    failure = openAndStart(path, startPoint);
  } catch (...) {
    failure = describe(std::current_exception());
  }
  if (failure.empty()) {
    state_ = State::kPlaying;
    return;
  }
  diagnostics::report(texts::kPlaybackNotStarted + failure);
  // The sequencer's reasons speak for the log; the user reads them after words of their own.
  std::string_view reason = failure;
  if (reason.starts_with(texts::kPlaybackLogPrefix))
    reason.remove_prefix(std::strlen(texts::kPlaybackLogPrefix));
  startFailure_.set(texts::kPlaybackNotStartedNotice + fromUtf8(reason));
  closePiece();
  // Reported as an end, so the controller does not wait for one that will not come.
  state_ = State::kEnded;
}

std::string PlaybackThread::openAndStart(const Text& path, std::int32_t startPoint) {
  SequencerOpening opened = sequencers_.open(path);
  if (!opened.sequencer) return opened.failure.empty() ? texts::kPlaybackUnknownFailure : opened.failure;
  sequencer_ = std::move(opened.sequencer);
  if (startPoint > 0) {
    const std::int64_t tick = numbers::multiplyDivide(sequencer_->tickLength(), startPoint, kFullPiece);
    if (!sequencer_->seek(tick)) return texts::kPlaybackSeekRefused;
  }
  if (!sequencer_->start()) return texts::kPlaybackStartRefused;
  return {};
}

void PlaybackThread::stopPiece() {
  if (!sequencer_) return;
  try {
    sequencer_->stop();
    sequencer_->close();
  } catch (...) {
    reportFailure(texts::kPlaybackTurnFailed, std::current_exception());
  }
  // The end is reported whether or not stopping worked.
  state_ = State::kEnded;
}

void PlaybackThread::togglePiece() {
  if (!sequencer_) return;
  try {
    // A pause or resume that did not take leaves the piece as it was.
    if (sequencer_->isRunning()) {
      sequencer_->stop();
    } else {
      sequencer_->start();
    }
  } catch (...) {
    reportFailure(texts::kPlaybackTurnFailed, std::current_exception());
  }
}

void PlaybackThread::closePiece() {
  if (!sequencer_) return;
  try {
    if (sequencer_->isRunning()) sequencer_->stop();
    sequencer_->close();
  } catch (...) {
    reportFailure(texts::kPlaybackTurnFailed, std::current_exception());
  }
  sequencer_.reset();
}

PlaybackThread::Reports PlaybackThread::takeReports() {
  Reports reports;
  if (sequencer_) {
    try {
      const std::int64_t length = sequencer_->tickLength();
      // An empty piece is whole at once: its end is reported on this turn.
      const std::int64_t progress =
          length > 0 ? numbers::multiplyDivide(sequencer_->tickPosition(), kFullPiece, length) : kFullPiece;
      progress_.store(progress);
      reports.playing = sequencer_->isRunning();
      if (progress >= kFullPiece && state_ == State::kPlaying) {
        state_ = State::kEnded;
        // The output goes at the end of the piece, not at the next start or the thread's end:
        // an output file is then complete and nothing is rendered into it after the piece.
        sequencer_->close();
      }
    } catch (...) {
      reportFailure(texts::kPlaybackTurnFailed, std::current_exception());
    }
  }
  if (state_ == State::kEnded) {
    state_ = State::kIdle;
    reports.ended = true;
  }
  return reports;
}

void PlaybackThread::notify(int code) {
  try {
    sink_.handleNotification(code);
  } catch (...) {
    reportFailure(texts::kPlaybackReportFailed, std::current_exception());
  }
}

void PlaybackThread::reportFailure(const char* context, const std::exception_ptr& failure) {
  diagnostics::report(context + describe(failure));
}

std::string PlaybackThread::describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return texts::kPlaybackUnknownFailure;
  }
}

PlaybackThread::State PlaybackThread::state() const {
  std::scoped_lock lock(mutex_);
  return state_;
}

}  // namespace vexnor
