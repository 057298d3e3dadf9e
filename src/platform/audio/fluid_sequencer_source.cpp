/*
 * Opening a piece takes three steps: read the file's bytes, measure them in ticks, then build the
 * player from the same bytes and that length. A step that fails ends the opening with no sequencer
 * and a text saying why; for the first two, that text ends with the path.
 */
#include "platform/audio/fluid_sequencer_source.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audio/audio_texts.h"
#include "platform/audio/fluid_sequencer.h"
#include "platform/audio/midi_file_length.h"

namespace vexnor {
namespace {

std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

FluidSequencerSource::FluidSequencerSource(SynthSettings settings) : settings_(std::move(settings)) {}

SequencerOpening FluidSequencerSource::open(TextView path) {
  const std::string file = toUtf8(path);
  const std::optional<std::vector<std::uint8_t>> bytes = readBytes(file);
  if (!bytes) return SequencerOpening{nullptr, texts::kMidiFileUnreadable + file};
  const std::optional<std::int64_t> length = MidiFileLength::ofBytes(*bytes);
  if (!length) return SequencerOpening{nullptr, texts::kMidiFileInvalid + file};
  // The buffer passed as a span belongs to this call and is freed when it returns.
  return FluidSequencer::load(settings_, *bytes, *length);
}

}  // namespace vexnor
