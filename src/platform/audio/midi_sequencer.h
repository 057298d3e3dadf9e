// One piece loaded into a MIDI sequencer, ready to play from its start. The playback thread
// drives it and reads how far it has got; tests use a fake.
//
// Not safe for use from two threads at once: the playback thread calls it under its own lock.
// Calls that can fail return false; a closed sequencer refuses seek and start, stops without
// failing and keeps its length and last position.
#pragma once

#include <cstdint>

namespace vexnor {

class MidiSequencer {
 public:
  virtual ~MidiSequencer() = default;

  // The piece's length in ticks.
  virtual std::int64_t tickLength() const = 0;
  // The play point in ticks, from 0 to the length: at the end it equals the length.
  virtual std::int64_t tickPosition() const = 0;
  // Moves the play point; before the first start, playing starts there.
  virtual bool seek(std::int64_t tick) = 0;
  // Plays from the play point: starts or resumes.
  virtual bool start() = 0;
  // Pauses, keeping the play point.
  virtual bool stop() = 0;
  // True while playing within the piece; false after stop and once the end is reached.
  virtual bool isRunning() const = 0;
  // Stops and frees what the piece holds (the synthesizer, the audio device).
  virtual void close() = 0;
};

}  // namespace vexnor
