// The playback thread: plays the score's MIDI file through a sequencer and tells the
// controller how far it has got. Its input is one command character, looked at every 500 ms:
// '(' start the stored piece at the stored start point, ')' stop, '*' pause or resume, 'd'
// stop and end the thread. While a piece plays it reports notification 40 on every turn;
// once a piece has ended, was stopped or could not be started it reports 41, exactly once.
//
// Threads: the command is an atomic, set only when none is pending (compare-and-swap); path and
// start are stored before it. One mutex covers the sequencer and the state through each turn,
// toggle() and stopPlayback(); the notifications go out after it is released, so the
// controller may call back in from them.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "control/notification_sink.h"
#include "control/workers/playback_control.h"
#include "foundation/bounded_thread.h"
#include "foundation/guarded.h"
#include "foundation/text.h"
#include "foundation/worker_clock.h"
#include "platform/audio/midi_sequencer_source.h"

namespace vexnor {

class PlaybackThread final : public PlaybackControl {
 public:
  static constexpr char16_t kNoCommand = 0;
  static constexpr char16_t kStartCommand = u'(';
  static constexpr char16_t kStopCommand = u')';
  static constexpr char16_t kPauseCommand = u'*';
  static constexpr char16_t kEndCommand = u'd';
  static constexpr int kPlayingNotification = 40;
  static constexpr int kEndedNotification = 41;
  static constexpr int kTurnMillis = 500;
  // A start point at or below it plays from the beginning.
  static constexpr std::int64_t kFromTheBeginning = -1;

  enum class State { kIdle = 0, kPlaying = 1, kEnded = 2 };

  PlaybackThread(NotificationSink& sink, MidiSequencerSource& sequencers,
                 const WorkerClock& clock = WorkerClock::system());
  // Ends a running thread ('d' in place of any pending command) and waits for it.
  ~PlaybackThread() override;
  PlaybackThread(const PlaybackThread&) = delete;
  PlaybackThread& operator=(const PlaybackThread&) = delete;

  // ---- PlaybackControl, from any thread ----
  void setPath(Text path) override;
  void setStart(std::int64_t start) override;
  std::int64_t progress() const override;
  bool setCommand(char16_t command) override;
  // Pause or resume the current piece; failures are ignored. No state change, no report.
  void toggle() override;
  // Stop and close the current piece; its end is reported on the next turn.
  void stopPlayback() override;
  Text takeStartFailure() override;

  // ---- The thread ----
  void start();
  // True when the thread has ended within the bound (or never ran); shutdown does not wait
  // longer for a thread that is busy or kept from 'd' by a pending command.
  bool joinWithin(std::chrono::milliseconds bound);
  // Turns with a pause after each until 'd'.
  void run();
  // One turn without the pause; false when it took 'd'.
  bool turn();

  // ---- Read by tests ----
  State state() const;
  char16_t pendingCommand() const { return command_.load(); }
  std::int64_t startPoint() const { return start_.load(); }

 private:
  // What a turn reports once the lock is released.
  struct Reports {
    bool playing = false;
    bool ended = false;
  };

  // Each runs under the lock.
  void startPiece();
  // Empty when the piece plays, else what failed.
  std::string openAndStart(const Text& path, std::int32_t startPoint);
  void stopPiece();
  void togglePiece();
  void closePiece();
  Reports takeReports();

  void notify(int code);
  static void reportFailure(const char* context, const std::exception_ptr& failure);
  static std::string describe(const std::exception_ptr& failure);

  NotificationSink& sink_;
  MidiSequencerSource& sequencers_;
  const WorkerClock& clock_;

  std::atomic<char16_t> command_{kNoCommand};
  Guarded<Text> path_;
  std::atomic<std::int64_t> start_{kFromTheBeginning};
  std::atomic<std::int64_t> progress_{0};
  Guarded<Text> startFailure_;

  mutable std::mutex mutex_;
  // The current piece; closed once it ended or was stopped, it stays until the next start.
  std::unique_ptr<MidiSequencer> sequencer_;
  State state_ = State::kIdle;

  std::atomic<bool> started_{false};
  BoundedThread thread_;
};

}  // namespace vexnor
