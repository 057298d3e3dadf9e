// The fixed texts of the text-notation importer: header keys, voice and
// marker texts, inline keys, the character sets of the note scanners and the
// texts of the events it writes. Keys are matched as plain text.
#pragma once

#include <array>

#include "engine/engine_texts.h"
#include "foundation/foundation_texts.h"
#include "model/model_texts.h"

namespace vexnor::notation_texts {

// ---- File and header ----------------------------------------------------------
inline constexpr char16_t kComment[] = u"%";
inline constexpr char16_t kUnitLengthKey[] = u"L:";
// The unit lengths a header or inline key may name, with their length in
// quarters.
inline constexpr std::array<const char16_t*, 3> kUnitLengthValues{u"1/4", u"1/8", u"1/16"};
inline constexpr std::array<float, 3> kUnitLengths{1.0f, 0.5f, 0.25f};
// Counted keys: the first, second and third such line fill three text
// blocks in turn; later lines are ignored.
inline constexpr char16_t kTitleKey[] = u"T:";
inline constexpr std::array<const char16_t*, 3> kTitleSettings{
    texts::kTitleBlockName, texts::kSubtitleBlockName, texts::kHeaderBlockName};
inline constexpr char16_t kTempoKey[] = u"Q:";
inline constexpr const char16_t* kTempoSetting = texts::kTempoBlockName;
inline constexpr char16_t kComposerKey[] = u"C:";
inline constexpr std::array<const char16_t*, 3> kComposerSettings{
    texts::kComposerBlockName, texts::kLyricistBlockName, texts::kArrangerBlockName};
inline constexpr char16_t kSourceKey[] = u"S:";
inline constexpr const char16_t* kSourceSetting = texts::kSourceBlockName;
// A voice definition: "V:1 clef=treble name=Flute". Its id is the value after
// the key with every ':' turned into 'V' ("V1").
inline constexpr char16_t kVoiceKey[] = u"V";
inline constexpr char16_t kVoiceNameKey[] = u"name=";
inline constexpr char16_t kVoiceKindKey[] = u"clef=";
inline constexpr char16_t kValueSeparator[] = u" ";
inline constexpr char16_t kIdColon = u':';
inline constexpr char16_t kIdColonReplacement = u'V';
// Kind aliases: a numbered row group takes the staff items, a six-string
// tablature group the tablature items. Any other kind names a group kind
// itself.
inline constexpr char16_t kStaffKindAlias[] = u"treble";
inline constexpr const char16_t* kStaffKind = texts::kNumberedGroupKind;
inline constexpr char16_t kTablatureKindAlias[] = u"tab";
inline constexpr const char16_t* kTablatureKind = texts::kSixStringGroupKind;

// ---- Voice markers and items -------------------------------------------------
// "[V:1]" selects the voice whose id is "V1"; what follows the marker is read
// as a line of its own.
inline constexpr char16_t kVoiceMarker[] = u"[V:";
inline constexpr char16_t kMarkerOpening[] = u"[";
inline constexpr char16_t kMarkerClosing[] = u"]";
inline constexpr char16_t kIdSeparator[] = u":";
// In a note line every bracketed group becomes an item of its own.
inline constexpr char16_t kItemBreak[] = u"\n";
inline constexpr char16_t kItemOpening[] = u"\n[";
inline constexpr char16_t kItemClosing[] = u"]\n";
inline constexpr char16_t kLyricKey[] = u"w:";
// Inline keys: the unit length, a bar property for the last bar, and one kept
// for the next bar the voice creates.
inline constexpr char16_t kInlineUnitLengthKey[] = u"[L:";
inline constexpr char16_t kInlineBarPropertyKey[] = u"[M:";
inline constexpr char16_t kInlinePendingPropertyKey[] = u"[P:";
inline constexpr char16_t kPropertyWrapper[] = u"]";
// Only a value holding it (a fraction) is applied.
inline constexpr char16_t kPropertySeparator[] = u"/";
inline constexpr const char16_t* kBarPropertyKey = texts::kBarKeyTime;
// The font of the lyric rows' texts, which also names the rows.
inline constexpr const char16_t* kLyricRowFont = texts::kTextFontSpec;

// ---- Staff items ---------------------------------------------------------------
inline constexpr char16_t kDecorationClosing[] = u"!";
inline constexpr char16_t kTupletTerminators[] = u"ABCDEFGabcdefgzZ[{(|!^_=\" ";
inline constexpr char16_t kTupletSeparator = u':';
// A note letter or rest starts a token of its own: several notes make one
// event only inside a chord or grace group.
inline constexpr char16_t kNoteTerminators[] = u" |[{(!^_=\"ABCDEFGabcdefgzZ";
inline constexpr char16_t kChordClosing[] = u"]";
inline constexpr char16_t kGraceClosing[] = u"}";
inline constexpr char16_t kNumberCharacters[] = u"0123456789.";
inline constexpr char16_t kUpperLetters[] = u"CDEFGAB";
inline constexpr char16_t kLowerLetters[] = u"cdefgab";
inline constexpr char16_t kRestDegree[] = u"0";
// The accidental key of a note: the first text, the degree, the second text,
// the octave, the first text again.
inline constexpr char16_t kAccidentalKeyEdge[] = u"|";
inline constexpr char16_t kAccidentalKeyMiddle[] = u",";
// What the pieces after a note's first quarter show: the beat holds the note.
inline constexpr const char16_t* kStaffExtension = texts::kContinuationText;

// ---- Tablature items ---------------------------------------------------------
inline constexpr char16_t kQuoteSet[] = u"\"";
inline constexpr char16_t kTabTupletTerminators[] = u"abcdefzUVAB[{(|\" ";
inline constexpr char16_t kTabNoteTerminators[] = u" |[{(\"UVABabcdefz";
inline constexpr char16_t kFretTerminators[] = u"abcdefz/*-)UVAB ]";
inline constexpr int kStringCount = 6;
inline constexpr const char16_t* kEmptySlot = texts::kPlaceholderHeadText;
// A string named without a fret is played open.
inline constexpr char16_t kBareSlot[] = u"";
inline constexpr char16_t kBareSlotReplacement[] = u"0";
inline constexpr const char16_t* kSlotSeparator = texts::kPitchListSeparator;
inline constexpr const char16_t* kTabExtension = texts::kContinuationText;
// Strokes V (down), U (up), A and B (arpeggios down and up): the texts on the
// first and the last string they cover.
struct StrokeTexts {
  char16_t letter;
  const char16_t* first;
  const char16_t* last;
};
inline constexpr std::array<StrokeTexts, 4> kStrokes{{
    {u'V', u"\u2193", u"\u2502"},
    {u'U', u"\u2191", u"\u2502"},
    {u'A', u"\u21A7", u"\u2502"},
    {u'B', u"\u21A5", u"\u2502"},
}};

// ---- Statuses ------------------------------------------------------------------
inline constexpr char16_t kStatusNoText[] = u"Text notation: the file is missing, empty or too short";
inline constexpr char16_t kStatusTooLarge[] = u"Text notation: the file is too large to import";
inline constexpr char16_t kStatusNotText[] = u"Text notation: the file is not text";
inline constexpr char16_t kStatusNoVoice[] =
    u"Text notation: the file declares no voice with a clef; each voice needs a header line such as "
    u"\"V:1 clef=treble\" (or clef=tab) before its notes";
inline constexpr char16_t kStatusTooManyVoices[] =
    u"Text notation: the file defines too many voices to import";
inline constexpr char16_t kStatusTooMuch[] = u"Text notation: the score is too large; the import stopped";

}  // namespace vexnor::notation_texts
