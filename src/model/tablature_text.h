// The text rules of six-string tablature rows: a row's tuning text as six
// pitch numbers, and a chord's fret text as one fret word per string. The
// same class is the two-text record the glyph name table keeps per entry.
#pragma once

#include <array>
#include <span>

#include "foundation/text.h"

namespace vexnor {

class TablatureText {
 public:
  static constexpr int kStringCount = 6;

  TablatureText(TextView name, TextView value);

  // Six pitch numbers from a tuning text of note names split by single spaces,
  // the last name giving pitches[0]. A text of fewer than six characters
  // stands for the default tuning; only the last six names count, and strings
  // without a name get pitch 0.
  static void parseTuning(TextView tuning, std::array<int, kStringCount>& pitches);

  // Splits a fret text into words at spaces: for each of the first count
  // words (and at most as many as frets and rests hold), frets[i] takes its
  // leading run of digits and 'X', rests[i] the rest. Texts of five
  // characters or fewer change nothing.
  static void parseFretWords(TextView text, int count, std::span<Text> frets, std::span<Text> rests);

  Text entryName;
  Text entryValue;
};

}  // namespace vexnor
