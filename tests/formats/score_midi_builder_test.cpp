// The row texts the MIDI export reads: programs and key names.
#include "formats/midi/score_midi_builder.h"

#include <gtest/gtest.h>

namespace vexnor {
namespace {

TEST(ScoreMidiBuilder, ReadsTheProgramOfARow) {
  struct Case {
    const char16_t* text;
    int program;
  };
  const Case cases[] = {
      {u"25", 25}, {u"program:25", 25}, {u"0", 0}, {u"", 0}, {u"2.5", 0}, {u"guitar", 0}, {u"99999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreMidiBuilder::programOf(c.text), c.program) << toUtf8(c.text);
}

TEST(ScoreMidiBuilder, AKeyNameThatIsNoKeyKeepsTheKeyBefore) {
  struct Case {
    const char16_t* name;
    int index;
  };
  // An unknown name must not shift every note by a semitone down.
  const Case cases[] = {{u"C", 0},   {u"D", 2}, {u"Bb", 10}, {u"F#", 6},
                        {u"Cb", -1}, {u"", 4},  {u"4/4", 4}, {u"H", 4}};
  for (const Case& c : cases)
    EXPECT_EQ(ScoreMidiBuilder::tonicOffsetOr(c.name, 4), c.index) << toUtf8(c.name);
}

TEST(ScoreMidiBuilder, ANoteWithoutLengthWritesNothing) {
  for (const std::int64_t duration : {0, -5}) {
    MidiFileWriter writer;
    EXPECT_EQ(ScoreMidiBuilder::writeNote(writer, 1, 100, 0, duration, u"1;"), duration);
    EXPECT_TRUE(writer.bytes().empty());
  }
  MidiFileWriter writer;
  EXPECT_EQ(ScoreMidiBuilder::writeNote(writer, 1, 100, 0, 128, u""), 0);
  EXPECT_FALSE(writer.bytes().empty()) << "an empty note text sounds as a rest";
}

}  // namespace
}  // namespace vexnor
