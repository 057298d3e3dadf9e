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

// ---- Events and their parts -------------------------------------------------
// A head that holds no pitch (the free lines and spaces of a staff, the free
// strings of a tablature).
inline constexpr char16_t kPlaceholderHeadText[] = u"_";
// A text part whose text holds it carries the event's tempo mark.
inline constexpr char16_t kTextPartMarker[] = u"tempo:";
// The label of a text part that findTextPart makes.
inline constexpr char16_t kNewTextPartLabel[] = u"new";

// Property keys of an event that no part reads; they double as the attribute
// names of the event element. The keys the event routes to its parts are the
// parts' own keys (layout_texts.h). Keys are compared whole.
inline constexpr char16_t kEventKeyOctave[] = u"octave";  // forwarded as the part's level
inline constexpr char16_t kEventKeySign[] = u"sign";      // forwarded as the part's accidental
inline constexpr char16_t kEventKeyLabel[] = u"label";    // forwarded as the part's extra text
inline constexpr char16_t kEventKeyDots[] = u"dots";
inline constexpr char16_t kEventKeyStemMode[] = u"stem";
inline constexpr char16_t kEventAttrStemMode[] = u"stemmode";
inline constexpr char16_t kEventKeySwitch[] = u"switch";
inline constexpr char16_t kEventKeyTuplet[] = u"tuplet";
inline constexpr char16_t kEventKeyZeroDuration[] = u"zero";
inline constexpr char16_t kEventKeyEventKind[] = u"eventkind";
inline constexpr char16_t kEventKeyStemRecord[] = u"stemrecord";
inline constexpr char16_t kEventKeyStemLength[] = u"stemlength";
inline constexpr char16_t kEventKeyAuxMarker[] = u"slope";
inline constexpr char16_t kEventKeyHeadFrame[] = u"frame";
// A character entered into the event: the octave (a decimal number), this
// separator, then the character. It fills a head that holds no pitch yet,
// else it adds a head (a chord is entered one character at a time).
inline constexpr char16_t kEventKeyChar[] = u"eventchar";
inline constexpr char16_t kEventCharSeparator = u',';

// Part kinds that the listed-kinds key reaches: the heads. Each kind stands
// between two property item separators.
inline constexpr char16_t kListedKinds[] = u";2;3;17;";
// Values of the switch key: the truth word sets the flag, the toggle word
// flips it, anything else clears it. The truth word is also the decimal 1
// where it is read as a number, and the second flag of a pitch-list entry.
inline constexpr char16_t kTruthWord[] = u"1";
inline constexpr char16_t kToggleWord[] = u"toggle";
// In a value-code value: the number after the increase marker is added, the
// number after the decrease marker subtracted (a half note's code is -1, so
// neither marker is a minus sign). The decrease marker is also the text of
// the marked head of a kind-3 event.
inline constexpr char16_t kIncreaseMarker[] = u">";
inline constexpr char16_t kDecreaseMarker[] = u"<";
// A glyph or value-code value that leaves a rest's glyph as it is.
inline constexpr char16_t kKeepWord[] = u"keep";
// A rest's glyph name is this prefix and the name of its note value.
inline constexpr char16_t kRestGlyphPrefix[] = u"rest";
// The event element: opening, the end of its start tag (the parts follow,
// one per line) and the closing text.
inline constexpr char16_t kEventOpening[] = u"<event";
inline constexpr char16_t kEventStartTagEnd[] = u">\n";
inline constexpr char16_t kEventClosing[] = u"</event>";
// The label of the head that shows a kind-4 event on staff and tablature rows.
inline constexpr char16_t kKind4HeadLabel[] = u"x";
// Tablature heads that open a pair: the last free head before the next
// pitch shows the partner (slides up and down forward, bends back).
inline constexpr char16_t kHeadPairOpenA[] = u"/";
inline constexpr char16_t kHeadPairCloseA[] = u"\\";
inline constexpr char16_t kHeadPairOpenB[] = u"h";
inline constexpr char16_t kHeadPairCloseB[] = u"p";
inline constexpr char16_t kHeadPairOpenC[] = u"b";
inline constexpr char16_t kHeadPairCloseC[] = u"r";
inline constexpr char16_t kHeadPairOpenD[] = u"(";
inline constexpr char16_t kHeadPairCloseD[] = u")";
// The two symbols an event shows above or below its main head (the music
// font's fermata above and below).
inline constexpr char16_t kFirstSubSymbol[] = u"\uE4C0";
inline constexpr char16_t kSecondSubSymbol[] = u"\uE4C1";
// What the free heads of a long run between a stem's outer heads show.
inline constexpr char16_t kStemRunGlyph[] = u"|";
// What a head without a glyph of its own shows on a stem next to a slide or
// grace keyword (first) or a bend or hold keyword (second).
inline constexpr char16_t kFirstStemGlyph[] = u"\u2215";
inline constexpr char16_t kSecondStemGlyph[] = u"\u223C";
// A main text that draws no rhythm strokes.
inline constexpr char16_t kNoStrokeHeadText[] = u"-";
// What an event's slope reads as when its element has none: unset.
inline constexpr char16_t kUnsetAuxMarkerText[] = u"-999";
// Between the parts in the event element.
inline constexpr char16_t kEventPartEnd[] = u"\n";

// ---- Pitches of event heads and key signatures -----------------------------
// Clef names; a clef text is a name, optionally followed by the separator and
// a staff offset in decimal digits. Compared whole.
inline constexpr char16_t kClefTreble[] = u"treble";
inline constexpr char16_t kClefBass[] = u"bass";
inline constexpr char16_t kClefAlto[] = u"alto";
inline constexpr char16_t kClefTrebleUp[] = u"treble8va";
inline constexpr char16_t kClefTrebleDown[] = u"treble8vb";
inline constexpr char16_t kClefTenor[] = u"tenor";
inline constexpr char16_t kClefSoprano[] = u"soprano";
inline constexpr char16_t kClefNameSeparator = u':';

// Key-signature glyphs of the music symbol font (SMuFL accidentalSharp,
// accidentalFlat, accidentalNatural).
inline constexpr char16_t kKeySharpGlyph[] = u"\uE262";
inline constexpr char16_t kKeyFlatGlyph[] = u"\uE260";
inline constexpr char16_t kKeyNaturalGlyph[] = u"\uE261";
// Keys by their number of accidentals: entry i has i + 1. A '#' or 'b' in a
// key name is drawn as a raised glyph.
inline constexpr char16_t kSharpKeys[] = u"G,D,A,E,B,F#,C#";
inline constexpr char16_t kFlatKeys[] = u"F,Bb,Eb,Ab,Db,Gb,Cb";
// Splits the key and step lists above and below.
inline constexpr char16_t kKeyListSeparator = u',';
// The steps (numbered notation's 1 to 7, C to B) in the order their
// accidentals are added.
inline constexpr char16_t kSharpOrder[] = u"4,1,5,2,6,3,7";
inline constexpr char16_t kFlatOrder[] = u"7,3,6,2,5,1,4";
// Per clef class, the step at each key position index, downward from index
// 3 (six staff steps above the bottom line) to index 9 (the bottom line); a
// head's key position is 9 - (staff position mod 7). Sharps and flats share
// the list. The three treble clefs share one class, which is also the default.
inline constexpr char16_t kTrebleKeyPositions[] = u",,,2,1,7,6,5,4,3";
inline constexpr char16_t kBassKeyPositions[] = u",,,4,3,2,1,7,6,5";
inline constexpr char16_t kAltoKeyPositions[] = u",,,3,2,1,7,6,5,4";
inline constexpr char16_t kTenorKeyPositions[] = u",,,1,7,6,5,4,3,2";
inline constexpr char16_t kSopranoKeyPositions[] = u",,,7,6,5,4,3,2,1";
// Key texts "1=" and key name are measured in the key font, the '=' in the
// second key font.
inline constexpr const char16_t* kKeyFontSpec = kTextFontSpec;
inline constexpr const char16_t* kSecondKeyFontSpec = kTextFontSpec;
inline constexpr char16_t kKeyEquals = u'=';

// ---- Key-signature block ---------------------------------------------------
// Joins the per-row keys of a bar; no key name holds it.
inline constexpr char16_t kKeyRowSeparator[] = u"|";
// Between the stored fields of the block (beat, key, old keys, hidden, mode):
// the time signature's separator, which no key text holds.
inline constexpr char16_t kLabelFieldSeparator = kTimeSignatureSeparator;
// The hidden flag as the block's stored field writes it; any other word
// reads as false.
inline constexpr char16_t kLabelTrueWord[] = u"true";
inline constexpr char16_t kLabelFalseWord[] = u"false";
// Words a label text may hold instead of a key: the first toggles the hidden
// flag, the others choose how the key is shown (before the content, above
// the first row, above every row). Found by containment, tested in this
// order; none holds another.
inline constexpr const char16_t* kLabelModeNames[4] = {u"hide", u"inline", u"overtop", u"overall"};
// What a key is shown as on rows that are no five-line staff: this, then the
// key name.
inline constexpr char16_t kKeyTextPrefix[] = u"1=";
// A key name's sharp and flat marks, drawn as raised glyphs of the key font.
inline constexpr char16_t kKeyNameSharp = u'#';
inline constexpr char16_t kKeyNameFlat = u'b';
inline constexpr char16_t kRaisedSharpGlyph[] = u"\u266F";
inline constexpr char16_t kRaisedFlatGlyph[] = u"\u266D";
// A key text shown above an event is centred as this glyph would be over the
// event's main part.
inline constexpr char16_t kKeyReferenceGlyph[] = u"1";
// Staff key accidentals are drawn in the music symbol font.
inline constexpr const char16_t* kKeySymbolFontSpec = kSymbolFontSpec;

// ---- Document XML, settings line, index table, tablature -------------------

// The filler text: a main-part text that counts as no content, and what a
// record reader gets for a missing or empty plain attribute. Numeric
// attributes read it as their value, so it is a decimal integer.
inline constexpr char16_t kFillerText[] = u"0";

// The document's root element, its header element (the document texts and
// the settings line as attributes, in this order) and its row section.
inline constexpr char16_t kDocumentTag[] = u"document";
inline constexpr char16_t kDocumentHeaderTag[] = u"head";
inline constexpr char16_t kRowSectionTag[] = u"rowlist";
inline constexpr const char16_t* kDocumentHeaderKeys[9] = {u"title",    u"subtitle",  u"composer",
                                                           u"lyricist", u"keytext",   u"meters",
                                                           u"arranger", u"copyright", u"settings"};

// The document as the engine writes it: the root element's start tag is the
// header line, carrying the version, the document settings and the paper
// size as attributes; then the index, text-block and row sections and the
// bars. The settings attribute names are the keys of the settings text, whose
// items the settings item separator joins (a control character, so that a ';'
// in a title cannot cut its item).
inline constexpr char16_t kDocumentOpening[] = u"<document";
inline constexpr char16_t kDocumentVersionAttribute[] = u"version";
inline constexpr char16_t kHeaderClosing[] = u">\n";
inline constexpr char16_t kDocumentClosing[] = u"</document>\n";
inline constexpr char16_t kIndexSectionTag[] = u"indexlist";
inline constexpr char16_t kIndexSectionOpening[] = u"<indexlist>\n";
inline constexpr char16_t kIndexSectionClosing[] = u"</indexlist>\n";
inline constexpr char16_t kRowSectionOpening[] = u"<rowlist>\n";
inline constexpr char16_t kRowSectionClosing[] = u"</rowlist>\n";
inline constexpr char16_t kDocumentLineEnd[] = u"\n";
inline constexpr int kDocumentTextCount = 9;
// The nine document texts: six free texts, the default bar text, the
// time-signature text and one more free text.
inline constexpr const char16_t* kDocumentTextKeys[kDocumentTextCount] = {
    u"docText0", u"docText1",    u"docText2",      u"docText3", u"docText4",
    u"docText5", u"barDefaults", u"timeSignature", u"docText8"};
inline constexpr int kBarDefaultsIndex = 6;
inline constexpr int kTimeSignatureIndex = 7;
inline constexpr char16_t kSettingsLineKey[] = u"settingsLine";
inline constexpr char16_t kPageAreasKey[] = u"pageAreas";
inline constexpr char16_t kPaperWidthAttribute[] = u"paperWidth";
inline constexpr char16_t kPaperHeightAttribute[] = u"paperHeight";
// Settings keys that are read but never written.
inline constexpr char16_t kBarDefaultsOnlyKey[] = u"barDefaultsOnly";
inline constexpr char16_t kTimeSignatureAliasKey[] = u"timeSignatureAlias";
inline constexpr char16_t kSettingsItemSeparator[] = u"\u001E";
inline constexpr char16_t kSettingsKeySeparator = u'=';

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

// Step names of event heads, split at the property item separator; entry k
// names step k of an octave (twelve per octave, entry 0 no step). The default
// list names the seven natural steps (numbered notation's digits, C to B) and
// is the tablature's degree list. The second list names all twelve, the
// raised ones with the sharp marker; it is chosen by its selector text (in
// lower case).
inline constexpr const char16_t* kDefaultStepNames = kTuningDegreeList;
inline constexpr char16_t kSecondStepNames[] = u";1;1\uE262;2;2\uE262;3;4;4\uE262;5;5\uE262;6;6\uE262;7";
inline constexpr char16_t kSecondStepSelector[] = u"chromatic";
// Marks inside step names and the flat word of key accidentals. They are
// the key-signature glyphs, so that a key's accidental entries and the step
// names speak one vocabulary.
inline constexpr const char16_t* kStepSharpMarker = kKeySharpGlyph;
inline constexpr const char16_t* kStepFlatMarker = kKeyFlatGlyph;
inline constexpr const char16_t* kFlatKeyWord = kKeyFlatGlyph;
// Between the fields of a pitch text (name, octave, accidental) and between
// a pitch-list entry and its flag.
inline constexpr char16_t kPitchTextSeparator = u',';
// The text of a staff head that holds a note (one character: the layout
// finds staff heads by it).
inline constexpr char16_t kNoteHeadText[] = u"o";
// A head that sounds nothing (numbered notation's rest digit); also the first
// flag of a pitch-list entry. A decimal integer, as the staff rebuild tests
// for it among integer texts.
inline constexpr char16_t kSpecialHeadText[] = u"0";
// Head texts of tablature strings that play the string's keyword value and
// shape the entries around them (see the pitch list).
inline constexpr const char16_t* kStringKeywords[9] = {
    u"play", u"grace", u"gracenote", u"slide", u"slideend", u"bend", u"prebend", u"hold", u"holdend"};

// The document settings line: thirty positions, each value followed by the
// field separator. A tab, because the name-group and parameter texts it holds
// use the printable separators.
inline constexpr char16_t kSettingsFieldSeparator = u'\t';
// The shown-rows list is stored URL-safe in this charset.
inline constexpr const char16_t* kSettingsCharset = kDefaultCharset;

// ---- Text block list -------------------------------------------------------
// Property keys of a text block, also the attribute names of its element: the
// block's attribute text, its property reader and the list's element reader
// share them. Keys are compared whole.
inline constexpr char16_t kBlockKeyTemplate[] = u"text";
inline constexpr char16_t kBlockKeyName[] = u"name";
// The first font key is the font key of tag texts ("<font=...>").
inline constexpr char16_t kBlockKeyFont[] = u"font";
inline constexpr char16_t kBlockKeyFontAlt[] = u"fontspec";
inline constexpr char16_t kBlockKeySize[] = u"size";
inline constexpr char16_t kBlockKeySizeAlt[] = u"fontsize";
inline constexpr char16_t kBlockKeyAlignment[] = u"align";
inline constexpr char16_t kBlockKeyAux[] = u"aux";
inline constexpr char16_t kBlockKeyRowEnd[] = u"rowend";
inline constexpr char16_t kBlockKeySpacing[] = u"spacing";
inline constexpr char16_t kBlockKeyAnchor[] = u"anchor";
inline constexpr char16_t kBlockKeyXNudge[] = u"dx";
inline constexpr char16_t kBlockKeyYNudge[] = u"dy";
// Between a key and its value in a property item.
inline constexpr char16_t kBlockKeyValueSeparator = u'=';
// Value prefix of a number that is taken as it stands (nudges in units, not
// device lengths); the element reader puts it before the stored nudges.
inline constexpr char16_t kAbsolutePrefix = u'#';

// The block element, and the section of the document that holds the blocks,
// one per line. Neither tag begins with the other.
inline constexpr char16_t kBlockTag[] = u"textblock";
inline constexpr char16_t kBlockOpening[] = u"<textblock";
inline constexpr char16_t kBlockClosing[] = u"/>";
inline constexpr char16_t kBlockSectionTag[] = u"blocklist";
inline constexpr char16_t kBlockSectionOpening[] = u"<blocklist>\n";
inline constexpr char16_t kBlockSectionClosing[] = u"</blocklist>\n";
inline constexpr char16_t kBlockLineEnd[] = u"\n";

// Names of the default blocks; blocks 6 and 12 share one. The document loader
// renames the fifth and the seventh in older settings texts, so neither is
// part of another name or key.
inline constexpr char16_t kHeaderBlockName[] = u"header";
inline constexpr char16_t kTitleBlockName[] = u"title";
inline constexpr char16_t kSubtitleBlockName[] = u"subtitle";
inline constexpr char16_t kTempoBlockName[] = u"tempo";
inline constexpr char16_t kComposerBlockName[] = u"composer";
inline constexpr char16_t kNoteBlockName[] = u"note";
inline constexpr char16_t kLyricistBlockName[] = u"lyricist";
inline constexpr char16_t kArrangerBlockName[] = u"arranger";
inline constexpr char16_t kCopyrightBlockName[] = u"copyright";
inline constexpr char16_t kSourceBlockName[] = u"source";
// Shows the names of the listed rows; the page layout fills it.
inline constexpr char16_t kRowListBlockName[] = u"rows";

// The default blocks in page order. Each one's settings text is its prefix
// (alignment, row end and the size key), the size in points as layout units
// (float text), and its suffix (the template key and template). Alignment 1
// centres a block on a row of its own; 3 places it where the row has got to
// (the left edge for a row's first block), so that subtitle and tempo stand
// side by side rather than on top of each other; 2 puts it right and ends the
// row.
struct DefaultBlockText {
  const char16_t* name;
  float points;
  const char16_t* prefix;
  const char16_t* suffix;
};
inline constexpr char16_t kBlockPrefixA[] = u"align=1;rowend=1;size=";
inline constexpr char16_t kBlockPrefixB[] = u"align=1;rowend=1;spacing=50%;size=";
inline constexpr char16_t kBlockPrefixC[] = u"align=3;rowend=0;size=";
inline constexpr char16_t kBlockPrefixD[] = u"align=2;rowend=1;size=";
inline constexpr DefaultBlockText kDefaultBlocks[12] = {
    {kHeaderBlockName, 11.0f, kBlockPrefixA, u";text=%header%"},
    {kTitleBlockName, 24.0f, kBlockPrefixB, u";text=%title%"},
    {kSubtitleBlockName, 14.0f, kBlockPrefixC, u";text=%subtitle%"},
    {kTempoBlockName, 12.0f, kBlockPrefixC, u";text=%tempo%"},
    {kComposerBlockName, 11.0f, kBlockPrefixD, u";text=%composer%"},
    {kNoteBlockName, 9.0f, kBlockPrefixD, u";text= "},
    {kLyricistBlockName, 9.0f, kBlockPrefixD, u";text=%lyricist%"},
    {kArrangerBlockName, 11.0f, kBlockPrefixC, u";text= "},
    {kCopyrightBlockName, 10.0f, kBlockPrefixD, u";text=%copyright%"},
    {kSourceBlockName, 9.0f, kBlockPrefixD, u";text= "},
    {kRowListBlockName, 11.0f, kBlockPrefixC, u";text= "},
    {kNoteBlockName, 9.0f, kBlockPrefixD, u";text= "},
};

// The page-number blocks of odd and even pages. Their settings text is prefix
// A, the size, the suffix and the document id: anchored to the document, they
// stay out of the header rows. Odd pages show the number on the right, even
// pages on the left.
inline constexpr char16_t kFirstSpecialBlockName[] = u"page-odd";
inline constexpr char16_t kSecondSpecialBlockName[] = u"page-even";
inline constexpr char16_t kSpecialBlockSize[] = u"30.0";
inline constexpr char16_t kFirstSpecialSuffix[] = u";align=2;anchor=";
inline constexpr char16_t kSecondSpecialSuffix[] = u";align=0;anchor=";

// A block inserted without a settings text of its own.
inline constexpr char16_t kDefaultBlockSettings[] = u"align=0;size=40.0;text= ";
// No block is found by this name.
inline constexpr char16_t kReservedBlockName[] = u" ";

// ---- Rows and the row list -------------------------------------------------
// Property keys of a row, also the attribute names of its element: the row's
// attribute text, its property reader and the row list's element reader share
// them. Keys are compared whole; no name is part of another.
inline constexpr char16_t kRowKeyName[] = u"name";
inline constexpr char16_t kRowKeyType[] = u"type";
inline constexpr char16_t kRowKeySyncName[] = u"namesync";
inline constexpr char16_t kRowKeyFont[] = u"font";
inline constexpr char16_t kRowKeyFontSize[] = u"fontsize";
inline constexpr char16_t kRowKeyTopGap[] = u"topgap";
inline constexpr char16_t kRowKeyLengthA[] = u"lengtha";
inline constexpr char16_t kRowKeyLengthB[] = u"lengthb";
inline constexpr char16_t kRowKeyId[] = u"id";
inline constexpr char16_t kRowKeyGroup[] = u"group";
inline constexpr char16_t kRowKeyProgram[] = u"program";
inline constexpr char16_t kRowKeyKind[] = u"kind";
inline constexpr char16_t kRowKeyMarkA[] = u"marka";
inline constexpr char16_t kRowKeyMarkB[] = u"markb";
inline constexpr char16_t kRowKeyClef[] = u"clef";
inline constexpr char16_t kRowKeySubRow[] = u"subrow";
inline constexpr char16_t kRowKeyLayoutC[] = u"layoutc";
inline constexpr char16_t kRowKeyVelocity[] = u"velocity";
inline constexpr char16_t kRowKeyExtra[] = u"extra";
inline constexpr char16_t kRowKeyTuning[] = u"tuning";

// The row element: one empty element per row.
inline constexpr char16_t kRowTag[] = u"row";
inline constexpr char16_t kRowOpening[] = u"<row";
inline constexpr char16_t kRowClosing[] = u"/>";

// Flips the name-sync flag.
inline constexpr char16_t kRowToggleText[] = u"toggle";
// Marks a length as a percentage of the row's line height.
inline constexpr char16_t kRowPercentText[] = u"%";
// Before a top gap value that adds to the current one.
inline constexpr char16_t kRowRelativeSign = kRelativeNumberMark;
// A length text that is empty or starts with the percent text counts as this.
// "0" so that an empty length, which the element reader reads back as the
// filler text, keeps its length.
inline constexpr const char16_t* kRowDefaultLengthText = kFillerText;
// The MIDI instrument of a new row, and the velocity an empty velocity
// attribute reads as.
inline constexpr char16_t kRowDefaultProgram[] = u"0";
inline constexpr char16_t kRowDefaultVelocity[] = u"120";
// Clefs of head rows without one: A for tablature rows, B for staff rows.
inline constexpr char16_t kRowDefaultClefA[] = u"tab";
inline constexpr const char16_t* kRowDefaultClefB = kClefTreble;
// Measured for the width reserved at the start of a head row's line.
inline constexpr char16_t kRowHeadMeasureText[] = u"MM";
// Played tunings of tablature rows without a tuning of their own: X for type
// -2, Y for type -1.
inline constexpr const char16_t* kRowDefaultTuningX = kDefaultTuning;
inline constexpr char16_t kRowDefaultTuningY[] = u"D2 A2 D3 G3 B3 E4";
// Splits the lines of a shown row name; its alternatives (full name, short
// name) are split by kRowNameSeparator.
inline constexpr char16_t kRowNameLineSeparator[] = u"\n";
// A name holding any of these is a template, not a plain name.
inline constexpr const char16_t* kRowSpecialNameMarkers[3] = {u"%", u"$", u"#"};

// What a row hands to the events of its cells when its type changes; the
// events are measured again for the new type. A font or font size change hands
// them the parts' own font and size keys (kKeyFont, kKeySize).
inline constexpr char16_t kRowEventTypeChange[] = u"rowtype=1;";

// The row list. A row inserted without a name gets the default name; a
// default row gets the default top gap (a percentage of its line height).
inline constexpr char16_t kDefaultRowName[] = u"Row";
inline constexpr char16_t kDefaultRowTopGap[] = u"50";
// The text block linked to a new row shows the row's name: its name, and its
// settings text before the size (the alternative piece for a row that had no
// id of its own) and before the row's id. Alignment 4 keeps the block at its
// own position, out of the header rows.
inline constexpr char16_t kLinkedBlockName[] = u"rowname";
inline constexpr char16_t kLinkedBlockFirstPiece[] = u"align=4;size=";
inline constexpr char16_t kLinkedBlockAltFirstPiece[] = u"align=4;aux=1;size=";
inline constexpr char16_t kLinkedBlockAnchorPiece[] = u";anchor=";
// Follows each row index of an index-list text.
inline constexpr char16_t kRowIndexListSeparator[] = u",";

// ---- Row edit commands -----------------------------------------------------
// Keys of a row command beside the row's own keys: move the row or its group
// by a signed count, convert the group's notation. Compared whole; neither is
// a row key.
inline constexpr char16_t kRowCommandMoveKey[] = u"move";
inline constexpr char16_t kRowCommandConvertKey[] = u"convert";
// Between a convert word and its argument (a clef text or a key word, which
// never hold it); the value is split at the first one.
inline constexpr char16_t kRowConvertSeparator = u'/';
// The convert words: numbered rows to staff rows (the argument is the clef),
// staff rows to numbered ones, the scale digits of numbered rows to letter
// or to solfege names (the argument is the key word), tablature rows to
// numbered ones. Compared whole.
inline constexpr char16_t kConvertToStaff[] = u"tostaff";
inline constexpr char16_t kConvertToNumbered[] = u"tonumbered";
inline constexpr char16_t kConvertDigitsToLetters[] = u"toletters";
inline constexpr char16_t kConvertDigitsToSolfege[] = u"tosolfege";
inline constexpr char16_t kConvertTablature[] = u"fromtablature";
// The row key a converted row takes a new value for: its top gap, so that the
// gap stays about as high under the new line height.
inline constexpr const char16_t* kConvertedRowKey = kRowKeyTopGap;

// ---- Cells -------------------------------------------------------------------
// Property keys of a cell, also the attribute names of its element. Keys are
// compared whole; no name is part of another.
inline constexpr char16_t kCellKeyText[] = u"text";
inline constexpr char16_t kCellKeyHeaderNumber3[] = u"headnum3";
inline constexpr char16_t kCellKeyHeaderNumber4[] = u"headnum4";
inline constexpr char16_t kCellKeyNumberText[] = u"numbertext";
inline constexpr char16_t kCellKeyExtraText[] = u"keytext";
inline constexpr char16_t kCellKeyHeaderText1[] = u"cellclef";
inline constexpr char16_t kCellKeyHeaderText2[] = u"cellname";
inline constexpr char16_t kCellKeyFlag[] = u"flag";
inline constexpr char16_t kCellKeyNumber[] = u"cellnumber";
// What a header number missing from a stored cell reads as: none.
inline constexpr char16_t kCellHeaderNumberMissing[] = u"-1";
// A header text set to this is cleared.
inline constexpr char16_t kCellHeaderTextClear[] = u"-";
// The cell element: opening, the end of its start tag (the header node and
// the events follow, one per line) and the closing text.
inline constexpr char16_t kCellTag[] = u"cell";
inline constexpr char16_t kCellOpening[] = u"<cell";
inline constexpr char16_t kCellStartTagEnd[] = u">\n";
inline constexpr char16_t kCellClosing[] = u"</cell>";
inline constexpr char16_t kCellEventEnd[] = u"\n";
inline constexpr char16_t kEventTag[] = u"event";
// Header texts 1 and 2 (the clef and the row name of the cell) are drawn in
// the text font.
inline constexpr const char16_t* kHeaderTextFont = kTextFontSpec;
// Splits the pitch text of a new event into its head texts.
inline constexpr char16_t kPitchListSeparator[] = u";";
// Splits the fields of secondField.
inline constexpr char16_t kCellFieldSeparator[] = u",";
// A pitch text that asks for the row type's default heads, and one that asks
// for the heads of a kind-3 event.
inline constexpr char16_t kDefaultPitchesMarker[] = u"*";
inline constexpr char16_t kSecondPitchMarker[] = u"**";
// The default heads of rows of type -1, -2 (six strings) and -3 (nine staff
// lines and spaces): free heads, each taken by a pitch later.
inline constexpr char16_t kDefaultPitchesTypeMinus1[] = u"_;_;_;_;_;_";
inline constexpr char16_t kDefaultPitchesTypeMinus2[] = u"_;_;_;_;_;_";
inline constexpr char16_t kDefaultPitchesTypeMinus3[] = u"_;_;_;_;_;_;_;_;_";
// ---- Cell filling and notation changes ------------------------------------
// What a numbered row's beat that holds the note before it on shows; it draws
// no rhythm strokes.
inline constexpr const char16_t* kContinuationText = kNoStrokeHeadText;
// The pitch text of a multi-bar rest: the prefix of the row type, the count,
// the suffix. The count goes to the middle head of staff and tablature rows,
// where the count bar is drawn.
struct CountPitchText {
  int rowType;
  const char16_t* prefix;
  const char16_t* suffix;
};
inline constexpr CountPitchText kCountPitchTexts[4] = {
    {0, u"*=", u""},
    {-1, u"_;_;_;*=", u";_;_"},
    {-2, u"_;_;*=", u";_"},
    {-3, u"_;_;_;_;*=", u";_;_;_;_"},
};
// Characters that make a token of their own in the running text of a
// numbered row (type 0): the melisma and elision marks.
inline constexpr char16_t kExtraSingleCharacters[] = u"~*";

// ---- Bars ----------------------------------------------------------------------
// Property keys of a bar, also the attribute names of its element. Keys are
// compared whole; no key is part of another.
inline constexpr char16_t kBarKeyBreakList[] = u"breaks";
inline constexpr char16_t kBarKeyBreakCode[] = u"breakcode";
// The time-signature text alone, the combined form (text, separator, number)
// as the element stores it, and the number alone.
inline constexpr char16_t kBarKeyTime[] = u"time";
inline constexpr char16_t kBarKeyTimeCombined[] = u"meter";
inline constexpr char16_t kBarKeyTimeNumber[] = u"sigflag";
// The key as typed (position, comma, keys), and the five key-block fields as
// the element stores them.
inline constexpr char16_t kBarKeyLabel[] = u"key";
inline constexpr char16_t kBarKeyLabelFields[] = u"tonality";
inline constexpr char16_t kBarKeyShowNumber[] = u"numbered";
inline constexpr char16_t kBarKeyCountSecond[] = u"secondcount";
inline constexpr char16_t kBarKeyMarkIncomplete[] = u"incomplete";
inline constexpr char16_t kBarKeyHideHeader[] = u"noheader";
inline constexpr char16_t kBarKeyRestCount[] = u"multirest";
inline constexpr char16_t kBarKeyWidthAdjustment[] = u"widen";
inline constexpr char16_t kBarKeyLineMode[] = u"linemode";
// Keys that only asking for a bar's values knows: the rows' keys, the key
// block's hidden flag and its mode.
inline constexpr char16_t kBarKeyLabelKeys[] = u"tonics";
inline constexpr char16_t kBarKeyLabelFlag[] = u"unshown";
inline constexpr char16_t kBarKeyLabelMode[] = u"placement";
// Time-signature texts a bar takes as they are: its events are not poured
// into bars of the new length and the following bars keep theirs. Only the
// named forms: a fraction among them would never re-flow. The first,
// normalised, is the scratch bar's that holds the poured events.
inline constexpr const char16_t* kFixedTimeSignatures[] = {kCommonTimeForm, kCutTimeForm};
// A typed time signature is a fraction only with this after its first character.
inline constexpr char16_t kFractionSeparator = u'/';
// The bar property that copies one bar's bar-line symbol (the value is the
// bar's index) to the opening group of every bar.
inline constexpr char16_t kBarKeyGroupCopy[] = u"copysymbol";
// Dropped from a time-signature text: a typed line break has no meaning there.
inline constexpr char16_t kBarLineBreakText[] = u"\n";
// The layout key of a break code when the state names none.
inline constexpr const char16_t* kUnnamedLayoutKey = kUnsetMarker;
// The bar element: opening, the end of its start tag (the two groups and the
// cells follow, one per line) and the closing text.
inline constexpr char16_t kBarTag[] = u"bar";
inline constexpr char16_t kBarOpening[] = u"<bar";
inline constexpr char16_t kBarStartTagEnd[] = u">\n";
inline constexpr char16_t kBarClosing[] = u"</bar>";
inline constexpr char16_t kBarChildEnd[] = u"\n";
// Events in bars. The main part of an event made for a member row carries the
// default glyph text (blank: the event shows the head row's rhythm only). An
// imported rest split into plain values stays a rest; any other text goes to
// the first piece, the later pieces carry the continuation text.
inline constexpr const char16_t* kDefaultGlyphText = kBlankText;
inline constexpr const char16_t* kRestText = kSpecialHeadText;

// ---- Bar layout and bar drawing -------------------------------------------------
// Time signatures: numbered and rhythm rows in the text font, staff and
// tablature rows in the music font's engraved figures (SMuFL timeSig0 on).
inline constexpr const char16_t* kTimeSignatureFont = kTextFontSpec;
inline constexpr const char16_t* kStaffTimeSignatureFont = kSymbolFontSpec;
inline constexpr char16_t kEngravedDigitZero = u'\uE080';
// Clef names (a cell's header text, before the clef separator) and the clef
// glyphs of the music symbol font (SMuFL gClef, fClef, cClef, gClef8va,
// gClef8vb, 6stringTabClef, unpitchedPercussionClef1) with the staff
// position (steps up from the bottom line) that the glyph's origin stands on:
// the G line, the F line, the C line of each C clef, the middle of tablature
// and percussion staves. Tablature rows default to the tablature clef.
struct ClefGlyph {
  const char16_t* name;
  const char16_t* glyph;
  int position;
};
inline constexpr char16_t kClefPercussion[] = u"percussion";
inline constexpr ClefGlyph kClefGlyphs[9] = {
    {kClefTreble, u"\uE050", 2},   {kClefBass, u"\uE062", 6},        {kClefAlto, u"\uE05C", 4},
    {kClefTrebleUp, u"\uE053", 2}, {kClefTrebleDown, u"\uE052", 2},  {kClefTenor, u"\uE05C", 6},
    {kClefSoprano, u"\uE05C", 0},  {kRowDefaultClefA, u"\uE06D", 4}, {kClefPercussion, u"\uE069", 4},
};
// A row name of this text is not shown; a row name is cut at its first '/'
// (what follows is the short name) and broken into lines at the line-break text.
inline constexpr char16_t kHiddenRowName[] = u"~";
inline constexpr char16_t kRowNameShortSeparator = u'/';
// The break mark shown after a bar on the screen (codes 1 to 4: line break,
// page break, keep on the line, keep with the next bar), in the first
// time-signature font, sized by the reference glyph.
inline constexpr const char16_t* kBreakGlyphs[4] = {u"\u21B5", u"\u21A1", u"\u21E5", u"\u21C9"};
inline constexpr char16_t kBreakReferenceGlyph[] = u"\u21B5";

// ---- Selection -------------------------------------------------------------
// The criteria words of the likeness selection, found in a criteria text by
// plain substring test: none is a substring of another, and each is longer
// than the plain mode's texts.
inline constexpr char16_t kCriterionKind[] = u"samekind";
inline constexpr char16_t kCriterionRow[] = u"samerow";
inline constexpr char16_t kCriterionBar[] = u"samebar";
inline constexpr char16_t kCriterionText[] = u"sametext";
inline constexpr char16_t kCriterionFlag[] = u"sameflag";
// The kind words of a selection-kind text, each followed by the property item
// separator; panels match them by substring, so none holds another.
inline constexpr char16_t kSelectedShape[] = u"span";
inline constexpr char16_t kSelectedBar[] = u"bar";
inline constexpr char16_t kSelectedGroup[] = u"group";
inline constexpr char16_t kSelectedRow[] = u"row";
inline constexpr char16_t kSelectedEvent[] = u"event";
inline constexpr char16_t kSelectedPart[] = u"part";
inline constexpr char16_t kSelectedTextBlock[] = u"block";
inline constexpr char16_t kSelectedWholeBar[] = u"measure";
inline constexpr char16_t kSelectedSubPart[] = u"item";
// Follows each element text of copied parts. Element texts never hold the
// control character: their free texts are stored encoded.
inline constexpr char16_t kCopySeparator[] = u"\u001E\n";
// A copied text holding it is a name-group text, which is never pasted as parts.
inline constexpr char16_t kPasteExclusionMarker = kNameGroupEntrySeparator;

}  // namespace vexnor::texts
