// The length in ticks of a Standard MIDI File: that of its longest track, each track the sum of
// its delta times up to its end-of-track event. FluidSynth tells a piece's length only once it
// plays, while playback needs it before, to start part-way in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vexnor {

class MidiFileLength {
 public:
  MidiFileLength() = delete;

  // No value when the bytes are no Standard MIDI File, or a chunk or an event runs past the
  // end of its data.
  static std::optional<std::int64_t> ofBytes(std::span<const std::uint8_t> bytes);
};

}  // namespace vexnor
