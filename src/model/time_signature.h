// A bar's time signature: the text the user wrote (a fraction n/d or one of the
// two named forms), a small number stored with it, and the bar length and beat
// length it gives in 1/512 of a whole note.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class GraphicsHub;

class TimeSignature {
 public:
  // Display width, the widest rendering of the current layout pass.
  float width = 0.0f;
  // Stored with the time signature; 1 makes it take no width, and
  // kAlwaysShownNumber shows it even where it repeats the one before.
  static constexpr int kAlwaysShownNumber = 2;
  int number = 0;
  // n x (512 / d); -1 when the text is not a fraction; 0 when n or d is 0.
  int measureLength = 0;
  // 512 / d; 0 when d is 0.
  int unitLength = 0;
  // The first word as written, a named form kept as it is.
  Text text;

  // A combined text: the fraction, optionally followed by the separator and
  // the number. A number that is not an integer leaves number as it was.
  void parse(TextView combined);
  // A combined text as a stored bar holds it: as parse, except that an empty
  // fraction stays the empty text (a text that began with a space), so that
  // what was written reads back unchanged instead of as the default fraction.
  void parseStored(TextView combined);
  // The first word of text (the default fraction for an empty text) becomes
  // the text and gives the lengths. A word without '/' after its first
  // character gives measureLength -1; a piece that is not an integer (or does
  // not fit an int) leaves both lengths as they were.
  void parseFraction(TextView fraction);

  // How the figures are drawn: as the font's own characters, or as the
  // engraved figures of the music font.
  enum class Figures { kText, kEngraved };

  // Pushes the font (left selected for the caller's drawing) and widens `width` to the
  // widest of the fraction's two numbers; a text without '/' after its first character (a
  // named form too) is measured whole and gives measureLength -1. A fraction of two integers
  // sets the lengths again as parseFraction does. Number 1 takes no width.
  void measure(GraphicsHub& hub, TextView fontSpec, float fontSize, Figures figures = Figures::kText);
  // The text as drawn in the figures' form: engraved figures turn decimal
  // digits into the music font's time-signature digits; the rest stays.
  static Text figureText(TextView text, Figures figures);

  Text numberText() const;
  // text, the separator, number.
  Text combinedText() const;

  // The value of a fraction text (3/4 gives 0.75; a named form its fraction's
  // value); 0.0 without '/' after the first character; the numerator alone
  // when the denominator is missing or not an integer.
  static float fractionValue(TextView fraction);

 private:
  enum class EmptyFraction { kDefault, kKept };
  void parseCombined(TextView combined, EmptyFraction empty);
  // The word becomes the text and gives the lengths.
  void takeWord(TextView word);
  // Sets the lengths from a word in which named forms are already replaced.
  void deriveLengths(TextView word);
};

}  // namespace vexnor
