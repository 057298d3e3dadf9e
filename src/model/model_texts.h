// Fixed texts of the score model, each spelled once. Where texts are matched by
// prefix or substring, no text here is a prefix or substring of another of the
// same role.
#pragma once

#include "foundation/foundation_texts.h"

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

// ---- Document XML, settings line, index table, tablature -------------------

// The filler text: a main-part text that counts as no content, and what a
// record reader gets for a missing or empty plain attribute. Numeric
// attributes read it as their value, so it is a decimal integer.
inline constexpr char16_t kFillerText[] = u"0";

// Marks of the document XML that the element reader searches for.
inline constexpr char16_t kXmlTagOpen[] = u"<";
inline constexpr char16_t kXmlTagClose[] = u">";
inline constexpr char16_t kXmlEndTagOpen[] = u"</";
inline constexpr char16_t kXmlEmptyElementMark[] = u"/>";

// Text before each id of an id-list text and after it (the shown rows of the
// document settings, the row list's filters): ",id,id,".
inline constexpr char16_t kIdListSeparator[] = u",";
// Optional sign before the digits of an id or a settings number.
inline constexpr char16_t kSignText[] = u"-";
// Separates the alternatives of a row name (full name, short name, ...).
inline constexpr char16_t kRowNameSeparator[] = u"|";
// Between a name and its pattern in the name-group text of the settings line,
// where the name-group table's reader splits an entry.
inline constexpr char16_t kNameGroupNameSeparator[] = u"=";
// Joins the names of the listed rows.
inline constexpr char16_t kListedRowJoiner[] = u"+";

// Line index entries: one empty element per entry.
inline constexpr char16_t kIndexEntryTag[] = u"lineindex";
inline constexpr char16_t kIndexEntryOpening[] = u"<lineindex";
inline constexpr char16_t kIndexEntryClosing[] = u"/>";
// Attribute names; the number and count names are also the property keys of
// those two fields.
inline constexpr char16_t kIndexAttrWidth[] = u"width";
inline constexpr char16_t kIndexAttrHeight[] = u"height";
inline constexpr char16_t kIndexAttrGroup[] = u"group";
inline constexpr char16_t kIndexAttrLine[] = u"line";
inline constexpr char16_t kIndexAttrPieces[] = u"pieces";
inline constexpr char16_t kIndexAttrCount[] = u"count";
inline constexpr char16_t kIndexAttrNumber[] = u"number";
// Attribute modes of the entry: the ints and the number text are plain; any
// mode but the encoded one is plain.
inline constexpr const char16_t* kIndexIntMode = kAttributeModePlain;
inline constexpr const char16_t* kIndexNumberMode = kAttributeModePlain;
// Property keys of an entry's edit text: one piece, and a second count key.
inline constexpr char16_t kIndexPieceKey[] = u"piece";
inline constexpr char16_t kIndexLineCountKey[] = u"lines";
// Follows each piece of the piece text; pieces are percentages of a base, and
// the filler is dropped from a piece value ("50%" is 50).
inline constexpr char16_t kIndexPieceSeparator[] = u",";
inline constexpr char16_t kIndexPieceFiller[] = u"%";
// Stands for the per-page key -n - 10 of page value n in lookups.
inline constexpr int kIndexPageKey = -10;

// Tablature. A tuning text is six note names split by single spaces, the
// lowest string first. Note names run seven per octave from two octaves below
// octave 0 (the octave of middle C, C4) upward; pitch numbers place degree k
// of an octave at the index of its digit in the twelve-step list.
inline constexpr char16_t kTuningItemSeparator[] = u" ";
inline constexpr char16_t kDefaultTuning[] = u"E2 A2 D3 G3 B3 E4";
inline constexpr char16_t kNoteNameSeparator[] = u",";
inline constexpr char16_t kNoteNames[] =
    u"C2,D2,E2,F2,G2,A2,B2,"
    u"C3,D3,E3,F3,G3,A3,B3,"
    u"C4,D4,E4,F4,G4,A4,B4,"
    u"C5,D5,E5,F5,G5,A5,B5,"
    u"C6,D6,E6,F6,G6,A6,B6,"
    u"C7,D7,E7,F7,G7,A7,B7";
// Split at the property item separator: position 0 holds no step, so the
// scale has no 0 (degree 1 of octave 0 is 1).
inline constexpr char16_t kTuningDegreeList[] = u";1;;2;;3;4;;5;;6;;7";
// An open string without a note name: degree 1 of octave 0.
inline constexpr char16_t kTuningOpenMarker[] = u"-";
inline constexpr char16_t kTuningFallbackDegree[] = u"1";
// What a fret word's leading run may hold besides the digits: a muted string.
inline constexpr char16_t kFretMutedMark = u'X';

// The document settings line: thirty positions, each value followed by the
// field separator. A tab, because the name-group and parameter texts it holds
// use the printable separators.
inline constexpr char16_t kSettingsFieldSeparator = u'\t';
// The shown-rows list is stored URL-safe in this charset.
inline constexpr const char16_t* kSettingsCharset = kDefaultCharset;

}  // namespace vexnor::texts
