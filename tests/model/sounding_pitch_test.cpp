/*
 * Runs tables of cases through three static lookups: the semitone offset of a key name from C, the
 * MIDI key of a scale step, and the signed shift between two keys. A name outside the accepted
 * spelling (capital letter, at most one # or b) gives no offset, while a step in an unknown key is
 * still sounded, as in C.
 */
#include "model/sounding_pitch.h"

#include <gtest/gtest.h>

#include <optional>

namespace vexnor {
namespace {

TEST(SoundingPitch, KeysNameTheirTonicInTheOctaveOfMiddleC) {
  struct Case {
    const char16_t* key;
    std::optional<int> offset;
  };
  const Case cases[] = {
      {u"C", 0},
      {u"C#", 1},
      {u"Db", 1},
      {u"Gb", 6},
      {u"F#", 6},
      {u"Bb", 10},
      {u"B", 11},
      {u"Cb", -1},
      {u"H", std::nullopt},
      {u"", std::nullopt},
      {u"c", std::nullopt},
      {u"C##", std::nullopt},
      {u"Cx", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoundingPitch::tonicOffset(c.key), c.offset) << toUtf8(c.key);
  }
}

// Accidental 1 raises by a semitone and 2 lowers by one: step 1 of C, an octave up with accidental
// 2, is 60 + 12 - 1 = 71.
TEST(SoundingPitch, StepsOfAKeySoundAsTheirNotes) {
  struct Case {
    const char16_t* key;
    const char16_t* step;
    int octave;
    int accidental;
    int midiKey;
  };
  const Case cases[] = {
      {u"C", u"1", 0, 0, 60},   // middle C
      {u"C", u"7", -1, 0, 59},  // B3, a dot below
      {u"C", u"1", -1, 0, 48},
      {u"C", u"1", 1, 2, 71},  // C5 lowered is B4
      {u"A", u"1", 0, 0, 69},
      {u"Bb", u"2", -1, 0, 60},
      {u"B", u"7", 0, 0, 82},
      {u"Cb", u"1", 0, 0, 59},
      {u"Cb", u"1", 0, 1, 60},
      {u"F#", u"5", 0, 0, 73},
      // No key: read in C.
      {u"?", u"5", 0, 0, 67},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoundingPitch::keyOfStep(c.key, c.step, c.octave, c.accidental), c.midiKey)
        << toUtf8(c.key) << " " << toUtf8(c.step) << " " << c.octave << " " << c.accidental;
  }
}

// C to G is 7 up or 5 down, so -5. A tritone is 6 either way and keeps the sign of the plain
// difference: C to F# is 6, F# to C is -6. Cb (-1) to B (11) is a whole octave, so 0.
TEST(SoundingPitch, KeyChangesTakeTheNearerWayRound) {
  struct Case {
    const char16_t* from;
    const char16_t* to;
    std::optional<int> interval;
  };
  const Case cases[] = {
      {u"C", u"D", 2},  {u"D", u"C", -2},  {u"C", u"B", -1},           {u"B", u"C", 1},
      {u"C", u"G", -5}, {u"G", u"C", 5},   {u"C", u"F#", 6},           {u"F#", u"C", -6},
      {u"Cb", u"B", 0}, {u"C", u"Cb", -1}, {u"C", u"H", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoundingPitch::intervalBetween(c.from, c.to), c.interval) << toUtf8(c.from) << toUtf8(c.to);
  }
}

}  // namespace
}  // namespace vexnor
