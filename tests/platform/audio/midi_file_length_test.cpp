// Lengths of small Standard MIDI Files built byte by byte, and files that are not.
#include "platform/audio/midi_file_length.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace vexnor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The length is written into the header and also decides how many bytes follow it, so the two
// agree even for unusual values: header(10) pads the six fields with four zeros, and header(4)
// drops the last two bytes, the ticks per quarter note.
Bytes header(std::uint32_t length = 6) {
  Bytes bytes = {'M', 'T', 'h', 'd'};
  // Chunk lengths are big-endian, so the highest byte goes first: 6 becomes 00 00 00 06.
  for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(length >> shift));
  // Format 1, one track, 480 ticks a quarter note; longer headers carry filler.
  Bytes rest = {0, 1, 0, 1, 0x01, 0xE0};
  rest.resize(length, 0);
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

// The id needs at least four characters; the terminating zero of the literal is left out. The
// length comes from the body, so a test that wants a chunk shorter than it claims has to cut the
// finished bytes.
Bytes chunk(const char* id, const Bytes& body) {
  Bytes bytes(id, id + 4);
  const auto length = static_cast<std::uint32_t>(body.size());
  for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(length >> shift));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

Bytes track(const Bytes& events) { return chunk("MTrk", events); }

Bytes file(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// Delta times as MIDI writes them: 480 = 83 60, 0x0FFFFFFF = FF FF FF 7F.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};
// Two notes, each released 480 ticks after it starts, so the track lasts 960 ticks: 83 60 is 3 *
// 128 + 96 = 480. The end event is left out so that a case can add it or do without.
const Bytes kTwoQuarters = {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0,
                            0x00, 0x90, 62, 100, 0x83, 0x60, 0x80, 62, 0};

// Takes a copy, so a shared constant such as kTwoQuarters stays as it is for the next case.
Bytes withEnd(Bytes events) {
  events.insert(events.end(), kEnd.begin(), kEnd.end());
  return events;
}

TEST(MidiFileLength, IsTheLongestTrack) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::int64_t ticks;
  };
  // The header from header() states one track throughout, yet with two tracks the second, longer
  // one gives the result: the maximum of 480 and 960, not their sum. The system-exclusive case
  // adds 0 + 480 + 480 ticks, which works only if each event's length bytes are used to step over
  // its data.
  const Case cases[] = {
      {"no track", header(), 0},
      {"an empty track", file({header(), track(kEnd)}), 0},
      {"two quarters", file({header(), track(withEnd(kTwoQuarters))}), 960},
      {"the end's own delta counts", file({header(), track({0x83, 0x60, 0xFF, 0x2F, 0x00})}), 480},
      {"the longer of two tracks",
       file({header(), track(withEnd({0x83, 0x60, 0x90, 60, 100})), track(withEnd(kTwoQuarters))}), 960},
      {"running status", file({header(), track(withEnd({0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0}))}), 480},
      {"one data byte for a program change",
       file({header(), track(withEnd({0x00, 0xC1, 5, 0x83, 0x60, 0xD1, 7}))}), 480},
      {"meta and system-exclusive events by their lengths",
       file({header(), track(withEnd({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60, 0xF0, 0x02, 0x7E,
                                      0xF7, 0x83, 0x60, 0xFF, 0x01, 0x01, 'x'}))}),
       960},
      {"events after the end are not read",
       file({header(), track({0x83, 0x60, 0xFF, 0x2F, 0x00, 0x83, 0x60, 0x90, 60})}), 480},
      {"a track without an end ends with its chunk", file({header(), track(kTwoQuarters)}), 960},
      {"other chunks are skipped", file({header(), chunk("XFIH", {1, 2, 3}), track(withEnd(kTwoQuarters))}),
       960},
      {"a longer header", file({header(10), track(withEnd(kTwoQuarters))}), 960},
      {"the largest deltas add up beyond 32 bits",
       file({header(), track(withEnd({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF,
                                      0x01, 0x00}))}),
       std::int64_t{0x0FFFFFFF} * 2},
  };
  // The result is an optional, so a refused file compares unequal to every expected length, 0
  // included.
  for (const Case& c : cases) EXPECT_EQ(MidiFileLength::ofBytes(c.bytes), c.ticks) << c.name;
}

TEST(MidiFileLength, RefusesWhatIsNoMidiFile) {
  // The track body has 18 + 4 = 22 bytes. Cutting six removes the end event and two bytes of the
  // last note-off, while the chunk's length field still says 22.
  Bytes truncatedTrack = file({header(), track(withEnd(kTwoQuarters))});
  truncatedTrack.resize(truncatedTrack.size() - 6);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // Apart from the first three, the cases begin with a complete header chunk. The one of length 4
  // holds exactly four bytes, so it is refused for its length and not for being cut. The long
  // delta has four bytes with the continuation bit set, one more than FF FF FF 7F has.
  const Case cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}},
      {"a header cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}},
      {"a header length below six", header(4)},
      {"a chunk cut short", truncatedTrack},
      {"a chunk id cut short", file({header(), {'M', 'T'}})},
      {"an event past the chunk's end", file({header(), track({0x00, 0x90, 60})})},
      {"a meta event past the chunk's end", file({header(), track({0x00, 0xFF, 0x01, 0x09, 'a'})})},
      {"data without a status before it", file({header(), track(withEnd({0x00, 60, 100}))})},
      {"a delta of five bytes",
       file({header(), track(withEnd({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 1}))})},
      {"a real-time message", file({header(), track(withEnd({0x00, 0xF8}))})},
  };
  // Refusal is the empty optional, which differs from the length 0 of a valid file without events.
  for (const Case& c : cases) EXPECT_EQ(MidiFileLength::ofBytes(c.bytes), std::nullopt) << c.name;
}

}  // namespace
}  // namespace vexnor
