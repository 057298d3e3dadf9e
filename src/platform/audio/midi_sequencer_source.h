// Where the playback thread gets a sequencer for each piece it plays: the FluidSynth one in the
// program, a fake in tests.
#pragma once

#include <memory>
#include <string>

#include "foundation/text.h"
#include "platform/audio/midi_sequencer.h"

namespace vexnor {

// An opened piece, or why none could be opened.
struct SequencerOpening {
  std::unique_ptr<MidiSequencer> sequencer;
  // What failed, for a diagnostic, when there is no sequencer.
  std::string failure;
};

class MidiSequencerSource {
 public:
  virtual ~MidiSequencerSource() = default;

  // Reads the Standard MIDI File at the path and loads it into a sequencer connected to a
  // synthesizer, ready to play from its start.
  virtual SequencerOpening open(TextView path) = 0;
};

}  // namespace vexnor
