// Fixed texts of the page layout, each spelled once, one section per area.
// Where texts are matched by prefix or substring, no text here is a prefix or
// substring of another of the same role.
#pragma once

#include "foundation/foundation_texts.h"
#include "model/model_texts.h"

namespace vexnor::texts {

// ---- Text blocks -----------------------------------------------------------
// The property keys, attribute names and element texts of a block are in
// model_texts.h: the text block list reads and writes them too.
// Value prefix of a number that adds to the current value.
inline constexpr char16_t kRelativePrefix = u'+';
// The row-end value that flips the flag; the unit text sets it. The unit text
// is also the one character whose advance is the unit of horizontal nudges.
inline constexpr char16_t kRowEndToggle[] = u"toggle";
inline constexpr char16_t kBlockUnitText[] = u"1";

// Splits a block's text into lines.
inline constexpr char16_t kBlockLineSeparator[] = u"|";
// Encloses a placeholder name in a template ("%title%").
inline constexpr char16_t kPlaceholderMark = u'%';
// In a template of a block whose anchor id ends in 1, splits the shown text
// from the second text.
inline constexpr char16_t kBlockSplitSlash = u'/';

// Spacing texts: a number of units, or a number and the percent marker (a
// share of the font height). A leading sign is dropped from a percentage.
inline constexpr char16_t kSpacingPercentMarker = u'%';
inline constexpr char16_t kSpacingSign = u'-';
inline constexpr char16_t kInitialSpacingText[] = u"20";
inline constexpr char16_t kFallbackSpacingText[] = u"100%";

// The page-number placeholders: the page painter replaces them in the text of
// the page-number blocks.
inline constexpr char16_t kPageNumberPlaceholder[] = u"#page#";
inline constexpr char16_t kPageCountPlaceholder[] = u"#pages#";
// Blocks whose shown text always ends with a suffix of their own: the two
// page-number blocks end with the page number, the tempo block with its unit.
inline constexpr const char16_t* kSuffixedBlockNames[3] = {kFirstSpecialBlockName, kSecondSpecialBlockName,
                                                           kTempoBlockName};
inline constexpr const char16_t* kBlockNameSuffixes[3] = {kPageNumberPlaceholder, kPageNumberPlaceholder,
                                                          u" bpm"};

// Line segments: a dollar sign and one of three codes, in kind order (signs
// text, stacked fractions, value marks).
inline constexpr char16_t kSegmentStart = u'$';
inline constexpr const char16_t* kSegmentCodes[3] = {u"sgn", u"frc", u"vmk"};
inline constexpr int kSegmentCodeLength = 3;
// Signs text: '#' and 'b' stand for the sharp and the flat.
inline constexpr char16_t kSignsSharpMark = u'#';
inline constexpr char16_t kSignsFlatMark = u'b';
inline constexpr char16_t kSharpText[] = u"\u266F";
inline constexpr char16_t kFlatText[] = u"\u266D";
// Stacked fractions: the slash switches to the denominator, a space ends one.
inline constexpr char16_t kFractionSlash = u'/';
inline constexpr char16_t kFractionEnd = u' ';
// Value marks: 2, 4, 8 and 16 before an equals sign become note symbols of
// the symbol font (SMuFL metNoteHalfUp, metNoteQuarterUp, metNote8thUp,
// metNote16thUp).
inline constexpr char16_t kValueMarkEquals = u'=';
inline constexpr char16_t kValueMarkHalf[] = u"\uECA3";
inline constexpr char16_t kValueMarkQuarter[] = u"\uECA5";
inline constexpr char16_t kValueMarkEighth[] = u"\uECA7";
inline constexpr char16_t kValueMarkSixteenth[] = u"\uECA9";

}  // namespace vexnor::texts
