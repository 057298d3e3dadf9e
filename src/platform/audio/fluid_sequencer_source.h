// The program's sequencers: each piece is read from its file, measured, and loaded into a new
// FluidSynth synthesizer with the settings given here.
#pragma once

#include "platform/audio/midi_sequencer_source.h"
#include "platform/audio/synth_settings.h"

namespace vexnor {

class FluidSequencerSource final : public MidiSequencerSource {
 public:
  explicit FluidSequencerSource(SynthSettings settings);

  SequencerOpening open(TextView path) override;

 private:
  const SynthSettings settings_;
};

}  // namespace vexnor
