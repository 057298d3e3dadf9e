/*
 * Feeds tables of texts to two parsers that write into arrays owned by the caller: one turns a
 * tuning into a pitch for each string, the other splits words into a fret and what follows it. The
 * arrays are filled with a marker beforehand, so an entry that a parser skipped can be told from
 * one it wrote.
 */
#include "model/tablature_text.h"

#include <gtest/gtest.h>

#include <array>

#include "model/model_texts.h"

namespace vexnor {
namespace {

using Pitches = std::array<int, TablatureText::kStringCount>;

Pitches tuningOf(TextView tuning) {
  Pitches pitches;
  // No expected pitch is 99, so a string that parseTuning left alone would show up as a mismatch.
  pitches.fill(99);
  TablatureText::parseTuning(tuning, pitches);
  return pitches;
}

TEST(TablatureText, ParsesTunings) {
  // Standard tuning: fourths and one third, on a scale without 0 (-1 to 1 is
  // one step), the last name on string 0.
  const Pitches standard{5, -1, -5, -10, -15, -20};
  // C4 is 1 and B3 is -1, so E4 is 5 and C5 is 13. In the seven-name case the last name, X9, takes
  // string 0 with -24 and pushes E2 out.
  const struct {
    Text tuning;
    Pitches pitches;
  } cases[] = {
      {u"E2 A2 D3 G3 B3 E4", standard},
      {u"E2 A2", standard},  // five characters: the default tuning
      {u"", standard},
      {u"C4 C4 C4 C4 C4 C5", {13, 1, 1, 1, 1, 1}},
      {u"E2 A2 D3 G3 B3 E4 X9", {-24, 5, -1, -5, -10, -15}},  // only the last six count
      {u"C2 E2 A2 D3 G3 B3 E4", standard},
      {u"E4 A4 ", {10, 5, 0, 0, 0, 0}},                        // strings without a name
      {u"- - - - - -", {1, 1, 1, 1, 1, 1}},                    // the open marker
      {u"zz zz zz zz zz zz", {-24, -24, -24, -24, -24, -24}},  // unknown: the lowest name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tuningOf(c.tuning), c.pitches) << toUtf8(c.tuning);
  }
}

TEST(TablatureText, SplitsFretWords) {
  const struct {
    Text text;
    int count;
    std::array<Text, 6> frets;
    std::array<Text, 6> rests;
  } cases[] = {
      {u"12 X 0", 6, {u"12", u"X", u"0", u"-", u"-", u"-"}, {u"", u"", u"", u"-", u"-", u"-"}},
      {u"5h7 10b  x2", 6, {u"5", u"10", u"", u"-", u"-", u"-"}, {u"h7", u"b", u"x2", u"-", u"-", u"-"}},
      {u"   1 2 3 4", 2, {u"1", u"2", u"-", u"-", u"-", u"-"}, {u"", u"", u"-", u"-", u"-", u"-"}},
      {u"12 X ", 6, {u"-", u"-", u"-", u"-", u"-", u"-"}, {u"-", u"-", u"-", u"-", u"-", u"-"}},
      {u"1 2 3 4 5 6 7 8", 99, {u"1", u"2", u"3", u"4", u"5", u"6"}, {u"", u"", u"", u"", u"", u""}},
      {u"1 2 3 4", -1, {u"-", u"-", u"-", u"-", u"-", u"-"}, {u"-", u"-", u"-", u"-", u"-", u"-"}},
  };
  // A fret is the leading digits or a capital X, and the rest keeps what follows: 5h7 gives 5 and
  // h7, while x2 has an empty fret. The count limits how many words are written, with 99 cut to
  // the six entries and -1 writing none. Entries not written keep their dash.
  for (const auto& c : cases) {
    std::array<Text, 6> frets;
    std::array<Text, 6> rests;
    frets.fill(u"-");
    rests.fill(u"-");
    TablatureText::parseFretWords(c.text, c.count, frets, rests);
    EXPECT_EQ(frets, c.frets) << toUtf8(c.text);
    EXPECT_EQ(rests, c.rests) << toUtf8(c.text);
  }
}

TEST(TablatureText, RecordKeepsItsTexts) {
  const TablatureText entry(u"name", u"value");
  EXPECT_EQ(entry.entryName, u"name");
  EXPECT_EQ(entry.entryValue, u"value");
}

}  // namespace
}  // namespace vexnor
