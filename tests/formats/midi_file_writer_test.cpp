/*
 * Checks the bytes that the MIDI writer leaves in memory, with no file on disk: each case drives a
 * fresh MidiFileWriter and compares its buffer, turned into hex text, with bytes written out by
 * hand. A whole track needs its calls in order: take cursor(), begin the track, write events, then
 * hand the taken cursor to endTrack, which goes back to fill in earlier bytes. Single events are
 * written without header or track, so the expected text holds just their own bytes. Values beyond
 * what MIDI can carry are expected at the nearest legal one.
 */
#include "formats/midi/midi_file_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/diagnostics.h"
#include "support/diagnostic_capture.h"

namespace vexnor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives two capital hex digits a byte with blanks between, so {0x83, 0x60} becomes "83 60". An
// empty buffer gives "", which the tables use for input that writes no event.
std::string hex(const Bytes& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0xF]);
  }
  return out;
}

// The header takes 14 bytes and its last two, 01 E0, are 0x1E0 = 480. The track count in it is 0
// at first and must read 1, 2 and 3 as the tracks are ended one after another.
TEST(MidiFileWriter, HeaderDeclaresFormatOneTheTracksEndedAndDivision480) {
  MidiFileWriter writer;
  writer.writeHeader();
  EXPECT_EQ(hex(writer.bytes()), "4D 54 68 64 00 00 00 06 00 01 00 00 01 E0");
  EXPECT_EQ(writer.cursor(), 14);
  for (const char* count : {"00 01", "00 02", "00 03"}) {
    const int start = writer.cursor();
    writer.beginTrack(0);
    writer.endTrack(start);
    // Bytes 10 and 11 of the file are the track count, high byte first.
    EXPECT_EQ(hex(Bytes(writer.bytes().begin() + 10, writer.bytes().begin() + 12)), count);
    // endTrack writes back into earlier bytes, so the cursor has to return to the end; otherwise
    // the next track would overwrite what is there.
    EXPECT_EQ(writer.cursor(), static_cast<int>(writer.bytes().size()));
  }
}

// The length counts what follows the eight bytes of the track's own header: 7 for the tempo event
// and 4 for the end of track make 11, or 0B. The tempo 07 A1 20 is 500000 microseconds a quarter,
// which is 120 a minute.
TEST(MidiFileWriter, EndTrackFillsInTheTrackLength) {
  MidiFileWriter writer;
  writer.writeHeader();
  const int start = writer.cursor();
  writer.beginTrack(0);
  writer.writeTempo(u"4=120");
  writer.endTrack(start);
  EXPECT_EQ(hex(writer.bytes()),
            "4D 54 68 64 00 00 00 06 00 01 00 01 01 E0 "
            "4D 54 72 6B 00 00 00 0B 00 FF 51 03 07 A1 20 00 FF 2F 00");
  // 14 bytes of file header, 8 of track header and 11 of events.
  EXPECT_EQ(writer.cursor(), 33);

  // With no tempo the track holds only its end: length 4.
  const int second = writer.cursor();
  writer.beginTrack(0);
  writer.endTrack(second);
  EXPECT_EQ(hex(Bytes(writer.bytes().begin() + second, writer.bytes().end())),
            "4D 54 72 6B 00 00 00 04 00 FF 2F 00");
}

// With a start that cannot be a track's, the end event is still appended, but no length is filled
// in and the track count stays 0. Each of the five starts gives one report.
TEST(MidiFileWriter, EndTrackWithoutAValidStartLeavesEarlierBytesAlone) {
  test_support::DiagnosticCapture reports;
  for (int start : {-1, 0, 10, 14, 99}) {  // 0 is the file header, 14 the cursor: no track begun
    MidiFileWriter writer;
    writer.writeHeader();
    writer.endTrack(start);
    EXPECT_EQ(hex(writer.bytes()), "4D 54 68 64 00 00 00 06 00 01 00 00 01 E0 00 FF 2F 00") << start;
  }
  EXPECT_EQ(reports.size(), 5u);
}

// Each byte carries seven bits, the highest group first, and all but the last have bit 7 set. So
// 480 = 3 * 128 + 96 becomes 83 60.
TEST(MidiFileWriter, VariableLengthQuantities) {
  struct Case {
    std::int64_t value;
    const char* expected;
  } cases[] = {
      {0, "00"},
      {127, "7F"},
      {128, "81 00"},
      {480, "83 60"},
      {16383, "FF 7F"},
      {16384, "81 80 00"},
      {0x0FFFFFFF, "FF FF FF 7F"},
      // Beyond what four bytes hold, or negative: no valid encoding, so the
      // nearest delta a file can carry is written.
      {0x10000000, "FF FF FF 7F"},
      {std::int64_t{1} << 40, "FF FF FF 7F"},
      {-1, "00"},
  };
  for (const Case& c : cases) {
    MidiFileWriter writer;
    writer.writeVarLength(c.value);
    EXPECT_EQ(hex(writer.bytes()), c.expected) << c.value;
  }
}

// The text is note value, "=", beats a minute. Quarters a minute are beats * 4 / note value, and
// the event stores 60000000 divided by that: "8=120" gives 60 quarters, so 1000000 or 0F 42 40.
// "4=2" would need 30000000, more than the three bytes hold, and is cut to FF FF FF.
TEST(MidiFileWriter, TempoTexts) {
  struct Case {
    const char16_t* text;
    const char* expected;  // the three tempo bytes, or "" when no event is written
  } cases[] = {
      {u"4=120", "07 A1 20"},
      {u"8=120", "0F 42 40"},    // 60 quarter notes a minute
      {u"2=60", "07 A1 20"},     // 120 quarter notes
      {u"4 = 90", "0A 2C 2A"},   // the filler (blanks) is removed first: 666666
      {u"120", "07 A1 20"},      // no separator: 120
      {u"4=120=7", "07 A1 20"},  // parts after the second are ignored
      {u"x=y", "07 A1 20"},      // unreadable parts: note value 4, 120 beats
      {u"0=90", "0A 2C 2A"},     // a note value of 0 or less leaves the beats as tempo
      {u"-4=90", "0A 2C 2A"},
      {u"4=0", "07 A1 20"},  // no tempo of 0: 120
      {u"4=-30", "07 A1 20"},
      {u"4=90.5", "0A 2C 2A"},                  // a decimal number is truncated
      {u"4=2", "FF FF FF"},                     // below 4 a minute: the slowest tempo three bytes hold
      {u"1=99999999", "00 00 01"},              // faster than a microsecond: the fastest
      {u"4=99999999999999999999", "00 00 01"},  // beyond 64 bits: still the fastest
      {u"ab", ""},
      {u" 1 ", ""},  // shorter than three characters once the blanks are gone
      {u"", ""},
  };
  for (const Case& c : cases) {
    MidiFileWriter writer;
    writer.writeTempo(c.text);
    // The prefix is a delta of 0, the tempo meta event FF 51 and its data length 3.
    const std::string expected = *c.expected ? std::string("00 FF 51 03 ") + c.expected : "";
    EXPECT_EQ(hex(writer.bytes()), expected) << toUtf8(c.text);
  }
}

// The channel sits in the low four bits of the status byte, so it is held to 0 to 15, and the
// program is held to 0 to 127.
TEST(MidiFileWriter, ProgramChangesStayWithinMidiRanges) {
  struct Case {
    int channel, program;
    const char* expected;
  } cases[] = {
      {1, 25, "00 C1 19"},
      {15, 127, "00 CF 7F"},
      {20, 200, "00 CF 7F"},  // would otherwise write another status and a data byte with bit 7 set
      {-3, -1, "00 C0 00"},
  };
  for (const Case& c : cases) {
    MidiFileWriter writer;
    writer.writeProgramChange(c.channel, c.program);
    EXPECT_EQ(hex(writer.bytes()), c.expected) << c.channel << " " << c.program;
  }
}

// A number n of 0 or more sounds key 56 + n and a negative one 57 + n, so 0 and -1 are both 56
// (hex 38); the key base is added to that. More than one entry lowers the velocity to three
// quarters, cut to a whole number: 90 gives 67, hex 43. Two entries at division 480 delay each
// flagged note by 480 / 3 = 160 ticks, 81 20, and the note-offs wait for the ticks that the delays
// leave, here 480 - 320 = 160, but never less than 0.
TEST(MidiFileWriter, NotesOfOneEvent) {
  struct Case {
    const char* name;
    int channel, keyBase;
    const char16_t* chord;
    int velocity, ticks, division;
    const char* expected;
  } cases[] = {
      {"lone 0 is a silent rest", 1, 0, u"0;", 90, 480, 480, "00 91 38 00 83 60 81 38 00"},
      {"single note", 0, 0, u"1;", 90, 480, 480, "00 90 39 5A 83 60 80 39 00"},
      {"three notes sound at 3/4 velocity", 0, 0, u"1;2;3;", 100, 480, 480,
       "00 90 39 4B 00 90 3A 4B 00 90 3B 4B 83 60 80 39 00 00 80 3A 00 00 80 3B 00"},
      {"steps up from 1 and down from -1", 0, 0, u"1;-1;", 90, 480, 480,
       "00 90 39 43 00 90 38 43 83 60 80 39 00 00 80 38 00"},
      {"0 inside a chord is a note", 0, 0, u"0;5;", 90, 480, 480,
       "00 90 38 43 00 90 3D 43 83 60 80 38 00 00 80 3D 00"},
      {"key base shifts every note", 2, 5, u"1;", 64, 480, 480, "00 92 3E 40 83 60 82 3E 00"},
      {"delayed notes share division / (count + 1)", 0, 0, u"1,1;2,1;", 90, 480, 480,
       "81 20 90 39 43 81 20 90 3A 43 81 20 80 39 00 00 80 3A 00"},
      {"a delay flag of 0 or below is no delay", 0, 0, u"1,0;2,-1;", 90, 480, 480,
       "00 90 39 43 00 90 3A 43 83 60 80 39 00 00 80 3A 00"},
      {"remaining ticks of 128", 0, 0, u"1;", 90, 128, 480, "00 90 39 5A 81 00 80 39 00"},
      {"remaining ticks of 16384", 0, 0, u"1;", 90, 16384, 480, "00 90 39 5A 81 80 00 80 39 00"},
      {"no entries write nothing", 0, 0, u"", 90, 480, 480, ""},
      {"a blank entry counts but sounds nothing", 0, 0, u"1;;2;", 100, 480, 480,
       "00 90 39 4B 00 90 3A 4B 83 60 80 39 00 00 80 3A 00"},
      {"an unreadable number reads as 0", 0, 0, u"x;", 90, 480, 480, "00 90 38 00 83 60 80 38 00"},
      // Values that MIDI cannot carry are clamped instead of corrupting the file.
      {"key above 127", 0, 100, u"30;", 90, 480, 480, "00 90 7F 5A 83 60 80 7F 00"},
      {"key below 0", 0, -9, u"-60;", 90, 480, 480, "00 90 00 5A 83 60 80 00 00"},
      {"velocity above 127", 0, 0, u"1;", 200, 480, 480, "00 90 39 7F 83 60 80 39 00"},
      {"channel above 15", 20, 0, u"1;", 90, 480, 480, "00 9F 39 5A 83 60 8F 39 00"},
      {"negative ticks", 0, 0, u"1;", 90, -5, 480, "00 90 39 5A 00 80 39 00"},
      {"delays beyond the ticks", 0, 0, u"1,1;2,1;", 90, 100, 480,
       "81 20 90 39 43 81 20 90 3A 43 00 80 39 00 00 80 3A 00"},
      {"negative division gives no delay", 0, 0, u"1,1;", 90, 480, -480, "00 90 39 5A 83 60 80 39 00"},
  };
  for (const Case& c : cases) {
    MidiFileWriter writer;
    writer.writeNotes(c.channel, c.keyBase, c.chord, c.velocity, c.ticks, c.division);
    EXPECT_EQ(hex(writer.bytes()), c.expected) << c.name;
  }
}

// writeNotes takes the chord as text or as entries, and both must give the same bytes. kNone
// matches a number without a flag, kOnTime matches ",0" and kDelayed matches ",1". One number lies
// beyond 32 bits, so that neither path may cut it down differently from the other.
TEST(MidiFileWriter, AChordOfEntriesSoundsAsItsText) {
  using Flag = PitchEntry::Flag;
  struct Case {
    std::vector<PitchEntry> chord;
    const char16_t* text;
  };
  const Case cases[] = {
      {{{0, Flag::kNone}}, u"0;"},
      {{{1, Flag::kNone}, {-1, Flag::kNone}, {13, Flag::kNone}}, u"1;-1;13;"},
      {{{5, Flag::kOnTime}, {7, Flag::kDelayed}}, u"5,0;7,1;"},
      {{{9, Flag::kDelayed}}, u"9,1;"},
      {{{0, Flag::kNone}, {5, Flag::kNone}}, u"0;5;"},
      {{{40, Flag::kNone}}, u"40;"},
      {{{-99999999999, Flag::kNone}}, u"-99999999999;"},
      {{}, u""},
  };
  for (const Case& c : cases) {
    // Both writers get the same channel, key base, velocity, ticks and division, so a difference
    // can come only from how the chord was given.
    MidiFileWriter numbers;
    numbers.writeNotes(3, 7, c.chord, 100, 480, 480);
    MidiFileWriter text;
    text.writeNotes(3, 7, c.text, 100, 480, 480);
    EXPECT_EQ(hex(numbers.bytes()), hex(text.bytes())) << toUtf8(c.text);
  }
}

}  // namespace
}  // namespace vexnor
