// What the controller needs of the playback thread: the piece to play and where to start it,
// the progress while it plays, and the one-character commands. The playback thread implements
// it; controller tests fake it.
#pragma once

#include <cstdint>

#include "foundation/text.h"

namespace vexnor {

class PlaybackControl {
 public:
  // Progress and start are in 1/10000 of the piece.
  static constexpr std::int64_t kFullPiece = 10000;

  virtual ~PlaybackControl() = default;

  // Path and start are stored before the command that uses them ('(').
  virtual void setPath(Text path) = 0;
  virtual void setStart(std::int64_t start) = 0;
  virtual std::int64_t progress() const = 0;

  // Stores the command only when none is pending; returns whether it was stored. Commands:
  // '(' start the stored piece, ')' stop, '*' pause or resume, 'd' end the thread.
  virtual bool setCommand(char16_t command) = 0;

  // Pause or resume a running player; stop and close it. Both run on the caller's thread.
  virtual void toggle() = 0;
  virtual void stopPlayback() = 0;

  // Why the last start failed, in words for the user, once; empty when it did not fail.
  virtual Text takeStartFailure() { return Text(); }
};

}  // namespace vexnor
