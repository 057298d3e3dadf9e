// Fixed texts of the score engine, each spelled once. Where texts are matched
// by prefix or substring, no text here is a prefix or substring of another of
// the same role.
#pragma once

#include "foundation/foundation_texts.h"

namespace vexnor::texts {

// ---- Edit history ------------------------------------------------------------
// Follows each item of a record's index and text slots. Control characters:
// no saved bar, row, block or entry text holds them (their free texts are
// stored encoded) and no position text does.
inline constexpr char16_t kHistoryItemSeparator[] = u"\u001F";
// Follows each piece (a position and its marker) of a record's selection text.
inline constexpr char16_t kHistoryPieceSeparator[] = u"\u001D";
// What a selection piece is: the anchor or an entry of the entry list.
inline constexpr char16_t kHistoryAnchorMarker[] = u"anchor";
inline constexpr char16_t kHistoryEntryMarker[] = u"entry";
// A slot that an edit does not use: restores nothing.
inline constexpr char16_t kHistoryFillerText[] = u"";
// Saved texts are read back as the document writer of this version writes them.
inline constexpr const char16_t* kHistoryTextVersion = kProgramVersion;
// A re-created bar starts on this time signature; its saved text then
// replaces it.
inline constexpr const char16_t* kRecreatedBarTimeSignature = kDefaultFraction;

// ---- Engine messages ---------------------------------------------------------
// The value of a property edit message (code 66) posted by the engine's own
// posting operations.
inline constexpr char16_t kPropertyMarker[] = u"property";
// Between the fields of a property value.
inline constexpr char16_t kPropertyFieldSeparator[] = u"\u001C";
// The two further separators of a built property text: after the numbers
// (twice) and after the last number.
inline constexpr char16_t kPropertyNumbersEnd[] = u"#";
inline constexpr char16_t kPropertyTextEnd[] = u"$";
// Put before the value of a deferred command (code 106) to make the command
// text handed to the dispatcher.
inline constexpr char16_t kDeferredCommandPrefix[] = u"cmd=";

}  // namespace vexnor::texts
