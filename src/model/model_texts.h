// Fixed texts of the score model, each spelled once. Where texts are matched by
// prefix or substring, no text here is a prefix or substring of another of the
// same role.
#pragma once

namespace vexnor::texts {

// ---- Boxes, positions, durations -------------------------------------------
// Joins and splits the six stored levels of a position text; no decimal
// number holds it.
inline constexpr char16_t kPositionLevelSeparator[] = u",";

// Splits a time signature's combined text (fraction, separator, number). The
// bar's label block separates its fields with the same character.
inline constexpr char16_t kTimeSignatureSeparator = u'`';
// The two named time-signature forms (kCommonTimeForm, kCutTimeForm) are in
// foundation_texts.h: the name group table resolves them too.

// Names of note values; a rest's glyph name is built from them, so they follow
// the music font's rest names. The whole-note name also serves the whole-bar code.
inline constexpr char16_t kValueNameWhole[] = u"Whole";
inline constexpr char16_t kValueNameHalf[] = u"Half";
inline constexpr char16_t kValueNameQuarter[] = u"Quarter";
inline constexpr char16_t kValueNameEighth[] = u"8th";
inline constexpr char16_t kValueNameSixteenth[] = u"16th";
inline constexpr char16_t kValueNameThirtySecond[] = u"32nd";
inline constexpr char16_t kValueNameSixtyFourth[] = u"64th";

}  // namespace vexnor::texts
