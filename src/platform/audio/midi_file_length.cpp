/*
 * Measures a MIDI file without playing it: the header is checked, the chunks are walked, and in
 * each track every event is read just far enough to know its size while its delta time is added
 * up. ofBytes cuts out one chunk at a time and trackLength reads that chunk alone, so an event
 * cannot run on into the next one. A read that fails gives no value, which travels up and rejects
 * the whole file.
 */
#include "platform/audio/midi_file_length.h"

#include <algorithm>
#include <array>

namespace vexnor {
namespace {

constexpr std::array<std::uint8_t, 4> kHeaderId = {'M', 'T', 'h', 'd'};
constexpr std::array<std::uint8_t, 4> kTrackId = {'M', 'T', 'r', 'k'};
// The three header fields (format, track count, time division) take two bytes each; a longer
// header is accepted and skipped whole.
constexpr std::uint32_t kMinHeaderLength = 6;
constexpr int kMetaEvent = 0xFF;
constexpr int kEndOfTrack = 0x2F;
constexpr int kSysExStart = 0xF0;
constexpr int kSysExContinuation = 0xF7;
// A variable-length number takes at most four bytes.
constexpr int kMaxVarLengthBytes = 4;

// Reads big-endian numbers and MIDI's variable-length numbers, never past the end of its bytes.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool atEnd() const { return at_ >= bytes_.size(); }
  // Cannot wrap below zero, because no read moves at_ past the size.
  std::size_t remaining() const { return bytes_.size() - at_; }

  std::optional<int> byte() {
    if (atEnd()) return std::nullopt;
    return bytes_[at_++];
  }
  // The first byte is the highest: 00 00 01 00 gives 256. The result has 32 bits, so count may be
  // at most 4. Too few bytes give no value and consume nothing.
  std::optional<std::uint32_t> bigEndian(int count) {
    if (remaining() < static_cast<std::size_t>(count)) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes_[at_++];
    return value;
  }
  // Each byte gives seven bits, highest first, and its top bit says that another follows: 81 48
  // gives 1 * 128 + 72 = 200.
  std::optional<std::uint32_t> varLength() {
    std::uint32_t value = 0;
    for (int i = 0; i < kMaxVarLengthBytes; ++i) {
      const std::optional<int> next = byte();
      if (!next) return std::nullopt;
      value = (value << 7) | static_cast<std::uint32_t>(*next & 0x7F);
      if ((*next & 0x80) == 0) return value;
    }
    // The fourth byte still asked for another one, which the format does not allow.
    return std::nullopt;
  }
  // Moves on only when the id matches, so after a mismatch the caller still stands before the four
  // bytes.
  bool matches(std::span<const std::uint8_t> id) {
    if (remaining() < id.size() || !std::equal(id.begin(), id.end(), bytes_.begin() + at_)) return false;
    at_ += id.size();
    return true;
  }
  // The part is a view into the reader's bytes, not a copy.
  std::optional<std::span<const std::uint8_t>> take(std::size_t count) {
    if (remaining() < count) return std::nullopt;
    const auto part = bytes_.subspan(at_, count);
    at_ += count;
    return part;
  }
  bool skip(std::size_t count) { return take(count).has_value(); }
  // Valid only after a successful byte(), since at_ must be above zero.
  void stepBack() { --at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Data bytes after a channel status byte.
int channelDataBytes(int status) {
  const int kind = status & 0xF0;
  // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
  // messages two; the low half of the status is the channel and does not matter here.
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

std::optional<std::int64_t> trackLength(std::span<const std::uint8_t> track) {
  ByteReader reader(track);
  std::int64_t ticks = 0;
  int runningStatus = 0;
  // A track without an end-of-track event ends with its chunk.
  while (!reader.atEnd()) {
    const std::optional<std::uint32_t> delta = reader.varLength();
    const std::optional<int> first = reader.byte();
    if (!delta || !first) return std::nullopt;
    // Added before the event is looked at, so the wait before the end-of-track event counts
    // towards the length.
    ticks += *delta;
    int status = *first;
    if (status < 0x80) {
      // Running status: the byte was the first data byte of an event like the one before.
      if (runningStatus == 0) return std::nullopt;
      status = runningStatus;
      // The byte goes back so that the skip below counts it as data: after 90 3C 40, an event 3E
      // 40 is read as status 90 with both its bytes still ahead.
      reader.stepBack();
    }
    if (status == kMetaEvent) {
      const std::optional<int> type = reader.byte();
      const std::optional<std::uint32_t> length = reader.varLength();
      if (!type || !length) return std::nullopt;
      if (*type == kEndOfTrack) return ticks;
      if (!reader.skip(*length)) return std::nullopt;
      // A meta or SysEx event cancels running status, so the next event must bring its own status
      // byte.
      runningStatus = 0;
    } else if (status == kSysExStart || status == kSysExContinuation) {
      const std::optional<std::uint32_t> length = reader.varLength();
      if (!length || !reader.skip(*length)) return std::nullopt;
      runningStatus = 0;
    } else if (status >= 0xF0) {
      // System common and real-time messages have no place in a file.
      return std::nullopt;
    } else {
      if (!reader.skip(static_cast<std::size_t>(channelDataBytes(status)))) return std::nullopt;
      runningStatus = status;
    }
  }
  return ticks;
}

}  // namespace

std::optional<std::int64_t> MidiFileLength::ofBytes(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes);
  if (!reader.matches(kHeaderId)) return std::nullopt;
  const std::optional<std::uint32_t> headerLength = reader.bigEndian(4);
  if (!headerLength || *headerLength < kMinHeaderLength || !reader.skip(*headerLength)) return std::nullopt;
  std::int64_t longest = 0;
  while (!reader.atEnd()) {
    const bool isTrack = reader.matches(kTrackId);
    // The unknown id is stepped over to reach the length behind it; one to three stray bytes at
    // the end of the file fail here.
    if (!isTrack && !reader.skip(kTrackId.size())) return std::nullopt;
    const std::optional<std::uint32_t> length = reader.bigEndian(4);
    if (!length) return std::nullopt;
    const auto chunk = reader.take(*length);
    if (!chunk) return std::nullopt;
    if (!isTrack) continue;  // chunks of other kinds are skipped, as the format asks
    const std::optional<std::int64_t> ticks = trackLength(*chunk);
    if (!ticks) return std::nullopt;
    // Tracks are taken to play side by side: 960 and 1440 ticks give 1440, not 2400. A file
    // without tracks gives 0.
    longest = std::max(longest, *ticks);
  }
  return longest;
}

}  // namespace vexnor
