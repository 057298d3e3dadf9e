#include "formats/midi/midi_file_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "formats/midi/midi_texts.h"
#include "foundation/atomic_file_writer.h"
#include "foundation/diagnostics.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/path_text.h"
#include "foundation/text_helpers.h"
#include "model/sounding_pitch.h"

namespace vexnor {
namespace {

// Chunk id, length 6, format 1; the track count and the division follow.
constexpr std::uint8_t kHeaderStart[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
constexpr int kMaxTrackCount = 0xFFFF;
constexpr std::uint8_t kTrackId[] = {'M', 'T', 'r', 'k'};
constexpr std::uint8_t kEndOfTrack[] = {0x00, 0xFF, 0x2F, 0x00};
constexpr int kTrackHeaderSize = 8;

constexpr int kNoteOn = 0x90;
constexpr int kNoteOff = 0x80;
constexpr int kProgramChange = 0xC0;

// A delta time may take at most four bytes of seven bits.
constexpr std::int64_t kMaxVarLength = 0x0FFFFFFF;
constexpr std::int64_t kMaxTempoMicros = 0xFFFFFF;
constexpr std::int64_t kMicrosPerMinute = 60000000;
constexpr std::int64_t kDefaultBeatsPerMinute = 120;
constexpr std::int64_t kDefaultNoteValue = 4;

constexpr std::size_t kMostVarLengthBytes = 4;
// A note event: its delta time, status, key and velocity.
constexpr std::size_t kMostNoteEventBytes = kMostVarLengthBytes + 3;

// The bytes of a delta time at out; returns where they end.
std::uint8_t* putVarLength(std::uint8_t* out, std::int64_t value) {
  const std::int64_t v = std::clamp<std::int64_t>(value, 0, kMaxVarLength);
  int groups = 1;
  while (groups < 4 && v >= (std::int64_t{1} << (7 * groups))) ++groups;
  for (int k = groups - 1; k >= 0; --k) {
    const int group = static_cast<int>((v >> (7 * k)) & 0x7F);
    *out++ = static_cast<std::uint8_t>(k > 0 ? group | 0x80 : group);
  }
  return out;
}

std::uint8_t* putNoteEvent(std::uint8_t* out, std::int64_t delta, int status, int key, int velocity) {
  out = putVarLength(out, delta);
  *out++ = static_cast<std::uint8_t>(status);
  *out++ = static_cast<std::uint8_t>(key);
  *out++ = static_cast<std::uint8_t>(velocity);
  return out;
}

int clampChannel(int channel) { return std::clamp(channel, 0, 15); }
int clampDataByte(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, 127)); }

// A text that passes the integer test, read; no value for other texts and
// for integers beyond 64 bits.
std::optional<std::int64_t> readInteger(TextView text) {
  return TextHelpers::isInteger(text) ? numbers::parseLong(text) : std::nullopt;
}

// As readInteger, but a number with one decimal point is read too, truncated
// toward zero, so that a tempo of "4=90.5" still plays at 90.
std::optional<std::int64_t> readWholeNumber(TextView text) {
  if (!TextHelpers::isNumber(text)) return std::nullopt;
  if (auto whole = numbers::parseLong(text)) return whole;
  if (auto value = numbers::parseDouble(text)) return numbers::toLong(*value);
  return std::nullopt;
}

// Quarter notes per minute of a tempo text already freed of its filler.
std::int64_t quartersPerMinute(TextView tempoText) {
  const std::vector<Text> parts = TextHelpers::split(tempoText, texts::kMidiTempoSeparator);
  if (parts.size() < 2) return kDefaultBeatsPerMinute;
  const std::int64_t noteValue = readWholeNumber(parts[0]).value_or(kDefaultNoteValue);
  const std::int64_t beats = readWholeNumber(parts[1]).value_or(kDefaultBeatsPerMinute);
  // Beats beyond 60000000 a minute already give less than a microsecond a
  // quarter; capping them keeps beats x 4 from overflowing.
  const std::int64_t cappedBeats = std::clamp<std::int64_t>(beats, -kMicrosPerMinute, kMicrosPerMinute);
  const std::int64_t tempo = noteValue > 0 ? numbers::divide(cappedBeats * 4, noteValue) : cappedBeats;
  return tempo > 0 ? tempo : kDefaultBeatsPerMinute;
}

// The pieces of the text between separators, as split() gives them (empty trailing pieces
// dropped, the empty text one empty piece), as views: a chord is split for every event.
void splitInto(TextView text, TextView separator, std::vector<TextView>& pieces) {
  pieces.clear();
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    if (at == TextView::npos) {
      pieces.push_back(text.substr(from));
      break;
    }
    pieces.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  while (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
  if (pieces.size() == 1 && pieces.front().empty() && !text.empty()) pieces.clear();
}

}  // namespace

void MidiFileWriter::writeHeader() {
  headerStart_ = cursor_;
  for (std::uint8_t b : kHeaderStart) writeByte(b);
  writeTrackCount();
  writeByte(kDivision >> 8);
  writeByte(kDivision & 0xFF);
}

// The track count at the cursor, two bytes.
void MidiFileWriter::writeTrackCount() {
  const int count = std::min(tracksEnded_, kMaxTrackCount);
  writeByte(count >> 8);
  writeByte(count);
}

void MidiFileWriter::beginTrack(std::int64_t length) {
  for (std::uint8_t b : kTrackId) writeByte(b);
  writeBigEndian32(static_cast<std::uint32_t>(length));
}

void MidiFileWriter::writeTempo(TextView tempoText) {
  const Text text = TextHelpers::replaceAll(tempoText, texts::kMidiTempoFiller, texts::kMidiBlankText);
  if (text.size() < 3) return;
  const std::int64_t micros = std::clamp<std::int64_t>(
      numbers::divide(kMicrosPerMinute, quartersPerMinute(text)), 1, kMaxTempoMicros);
  for (int b : {0x00, 0xFF, 0x51, 0x03}) writeByte(b);
  writeByte(static_cast<int>(micros >> 16));
  writeByte(static_cast<int>(micros >> 8));
  writeByte(static_cast<int>(micros));
}

void MidiFileWriter::writeProgramChange(int channel, int program) {
  writeByte(0x00);
  writeByte(kProgramChange + clampChannel(channel));
  writeByte(clampDataByte(program));
}

MidiFileWriter::ChordSound MidiFileWriter::chordSound(int count, int velocity, int division) {
  const std::int64_t chordVelocity =
      count >= 2 ? numbers::divide(std::int64_t{velocity} * 3, std::int64_t{4}) : velocity;
  // A negative division would give a negative delay, which has no encoding.
  return ChordSound{count, chordVelocity, std::max(0, numbers::divide(division, count + 1))};
}

void MidiFileWriter::addNote(const ChordSound& sound, int keyBase, std::int64_t number, bool delayed) {
  const std::int64_t key = SoundingPitch::keyOf(keyBase, number);
  const bool rest = sound.count == 1 && number == 0;
  notes_.push_back(
      {clampDataByte(key), delayed ? sound.delayedBy : 0, rest ? 0 : clampDataByte(sound.velocity)});
}

void MidiFileWriter::writeNotes(int channel, int keyBase, TextView chordText, int velocity, int ticks,
                                int division) {
  splitInto(chordText, texts::kMidiEntrySeparator, entries_);
  if (entries_.empty()) return;
  const ChordSound sound = chordSound(static_cast<int>(entries_.size()), velocity, division);
  notes_.clear();
  for (const TextView entry : entries_) {
    if (entry == texts::kMidiBlankText) continue;
    splitInto(entry, texts::kMidiInEntrySeparator, items_);
    const std::int64_t number = items_.empty() ? 0 : readInteger(items_[0]).value_or(0);
    const bool delayed = items_.size() >= 2 && readInteger(items_[1]).value_or(0) > 0;
    addNote(sound, keyBase, number, delayed);
  }
  writeChordNotes(channel, ticks);
}

void MidiFileWriter::writeNotes(int channel, int keyBase, std::span<const PitchEntry> chord, int velocity,
                                int ticks, int division) {
  if (chord.empty()) return;
  const ChordSound sound = chordSound(static_cast<int>(chord.size()), velocity, division);
  notes_.clear();
  for (const PitchEntry& entry : chord)
    addNote(sound, keyBase, entry.number, entry.flag == PitchEntry::Flag::kDelayed);
  writeChordNotes(channel, ticks);
}

void MidiFileWriter::writeChordNotes(int channel, int ticks) {
  const int ch = clampChannel(channel);
  // The chord's events are put together first and then written in one piece.
  const std::size_t most = notes_.size() * 2 * kMostNoteEventBytes;
  if (chordBytes_.size() < most) chordBytes_.resize(most);
  std::uint8_t* out = chordBytes_.data();
  std::int64_t remaining = ticks;
  for (const ChordNote& note : notes_) {
    out = putNoteEvent(out, note.delay, kNoteOn + ch, note.key, note.velocity);
    remaining -= note.delay;
  }
  for (const ChordNote& note : notes_) {
    out = putNoteEvent(out, remaining, kNoteOff + ch, note.key, 0);
    remaining = 0;
  }
  writeBytes(chordBytes_.data(), out);
}

void MidiFileWriter::writeBytes(const std::uint8_t* first, const std::uint8_t* end) {
  // Appending, the usual case, copies them in one step.
  if (static_cast<std::size_t>(cursor_) == buffer_.size()) {
    buffer_.insert(buffer_.end(), first, end);
    cursor_ += static_cast<int>(end - first);
    return;
  }
  for (; first < end; ++first) writeByte(*first);
}

// A start that does not point at a track header opened by beginTrack would
// have the length written over other bytes of the file; it is refused.
bool MidiFileWriter::isTrackStart(int start, int end) const {
  if (start < 0 || end - start < kTrackHeaderSize + static_cast<int>(sizeof kEndOfTrack)) return false;
  return std::equal(std::begin(kTrackId), std::end(kTrackId), buffer_.begin() + start);
}

void MidiFileWriter::endTrack(int start) {
  for (std::uint8_t b : kEndOfTrack) writeByte(b);
  const int end = cursor_;
  if (!isTrackStart(start, end)) {
    diagnostics::report("MIDI writer: track end without a valid track start; length not filled in");
    return;
  }
  cursor_ = start;
  for (std::uint8_t b : kTrackId) writeByte(b);
  writeBigEndian32(static_cast<std::uint32_t>(end - start - kTrackHeaderSize));
  ++tracksEnded_;
  if (headerStart_) {
    cursor_ = *headerStart_ + static_cast<int>(sizeof kHeaderStart);
    writeTrackCount();
  }
  cursor_ = end;
}

bool MidiFileWriter::writeToFile(TextView path) const {
  const std::optional<std::filesystem::path> osPath = toPath(path);
  if (path.empty() || !osPath) {
    diagnostics::report("MIDI file not written: no valid path");
    return false;
  }
  AtomicFileWriter file;
  const std::string_view bytes(reinterpret_cast<const char*>(buffer_.data()), buffer_.size());
  if (file.open(*osPath) && file.write(bytes) && file.commit()) return true;
  const int error = errno;
  diagnostics::report("MIDI file not written: " + toUtf8(path) + ": " + std::strerror(error));
  return false;
}

void MidiFileWriter::writeVarLength(std::int64_t value) {
  std::array<std::uint8_t, kMostVarLengthBytes> bytes{};
  writeBytes(bytes.data(), putVarLength(bytes.data(), value));
}

void MidiFileWriter::writeBigEndian32(std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) writeByte(static_cast<int>(value >> shift));
}

}  // namespace vexnor
