// Text, number and list helpers called by every subsystem: splitting, number
// tests, list parameters, row-text tokens, character escapes, symbol digits
// and the form encoding of web-service values. All static and stateless; the
// application state derives from this class so callers can name it either way.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class TextHelpers {
 public:
  // Splits at every occurrence of a literal separator. Empty trailing pieces
  // are dropped, so a text of separators only gives no pieces; the empty text
  // gives one empty piece. An empty separator gives the text as one piece.
  static std::vector<Text> split(TextView text, TextView separator);
  static std::vector<Text> split(TextView text, char16_t separator);
  // The lines of a file text: split at CR LF when the text holds one, else
  // at LF (texts read by TextFileUtil hold LF only).
  static std::vector<Text> splitLines(TextView text);

  // Splits into caller-owned slots and returns the number of pieces, also
  // those beyond out's size (which are not stored); slots not reached keep
  // their contents. Empty pieces are kept. With onlyFirst the split stops
  // after the first separator. The empty text gives 0.
  static int splitOnChar(TextView text, char16_t separator, std::span<Text> out, bool onlyFirst);

  // An optional leading '-', then one or more decimal digits (any script).
  static bool isInteger(TextView text);
  // The value of a text passing isInteger that fits an int; none otherwise.
  static std::optional<int> integerValue(TextView text);
  // As isInteger, with at most one '.' anywhere: ".", "-." and ".5" pass.
  static bool isNumber(TextView text);

  // Empty or the unset marker.
  static bool isUnset(TextView text);

  // "n" gives n, "n:m" gives n + m * 1000 (m alone when n < 1); reading stops
  // at the first character that is neither a digit nor ':'.
  static int parseIndexPair(TextView text);

  // The "a/b" before the first space, with both parts numbers, or the default
  // fraction text.
  static Text normalizeFraction(TextView text);

  // The text between the first and second '=', or the default value text.
  static Text valuePart(TextView text);

  // The value part followed by the repeat separator, once per list element.
  static Text repeatJoined(TextView text, std::size_t count);

  // Lists of "key=value" entries, each followed by the entry separator. A key
  // matches any entry that contains key + '=' (so "k" matches "kk=..." too);
  // the last matching entry wins.
  static Text getListParam(TextView list, TextView key);
  static Text setListParam(TextView list, TextView key, TextView value);

  // Whether the decimal text of number occurs in text.
  static bool contains(TextView text, int number);

  // The display name of a name from the alias table, or the name itself.
  static Text lookupAlias(TextView name);

  // out[0] = the middle, out[1] = the leading punctuation run, out[2] = the
  // trailing punctuation run; the middle keeps at least one character unless
  // the whole text is leading punctuation. Needs three slots.
  // Where splitAffixes cuts: the middle is text[front, back).
  struct AffixBounds {
    std::size_t front = 0;
    std::size_t back = 0;
  };
  static AffixBounds affixBounds(TextView leadingPunctuation, TextView trailingPunctuation, TextView text);
  static void splitAffixes(TextView leadingPunctuation, TextView trailingPunctuation, TextView text,
                           std::span<Text> out);

  // The row-text form of one event's text: bracketed when it holds a space or
  // two or more non-exempt wide (U+4E00 and above) or extra special
  // characters; a plain word is followed by a space unless keepBare.
  static Text markupToken(TextView token, TextView extraSpecials, TextView exemptSpecials, bool keepBare);

  // Replaces each "UC$" + four hexadecimal digits by that character; an
  // escape that is too short or not hexadecimal stays as it is.
  static Text decodeUcEscapes(TextView text);

  // Every occurrence of `from`, left to right and not overlapping, replaced
  // by `to`; an empty `from` leaves the text as it is.
  static Text replaceAll(TextView text, TextView from, TextView to);
  // The text without the characters up to the space (controls and blanks) at
  // either end.
  static TextView trim(TextView text);

  // The text's number (1 to 9) as a symbol of the kind's alphabet (kinds -3
  // to 3), else the default symbol; mode 1 appends '#', mode 2 '$'.
  static Text symbolForDigit(int kind, int mode, TextView text);

  // application/x-www-form-urlencoded in the named charset; an unknown
  // charset is reported and gives no text.
  static std::optional<Text> encodeRequestValue(TextView text, TextView charsetName);
  // The reverse; a '%' without two hexadecimal digits stays as it is, and an
  // unknown charset gives the empty text.
  static Text decodeRequestValue(TextView text, TextView charsetName);
};

}  // namespace vexnor
