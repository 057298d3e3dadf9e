// Fixed texts of the page layout, each spelled once, one section per area.
// Where texts are matched by prefix or substring, no text here is a prefix or
// substring of another of the same role.
#pragma once

#include "foundation/foundation_texts.h"
#include "graphics/graphics_texts.h"
#include "model/model_texts.h"

namespace vexnor::texts {

// ---- Property keys of element parts and their connector items --------------
// One vocabulary for the key=value property texts that edits and the document
// reader apply and for the attribute names the writers use. A connector item
// reads the same keys (the link key is its bar count there), so an element's
// whole property text can be handed to each of its items.
inline constexpr char16_t kKeyFont[] = u"font";
inline constexpr char16_t kKeyFontSynonym[] = u"fontspec";
inline constexpr char16_t kKeySize[] = u"size";
inline constexpr char16_t kKeySizeSynonym[] = u"fontsize";
inline constexpr char16_t kKeyText[] = u"text";
inline constexpr char16_t kKeyKind[] = u"kind";
inline constexpr char16_t kKeyLevel[] = u"level";
inline constexpr char16_t kKeyLink[] = u"link";
inline constexpr char16_t kKeyAccidental[] = u"accidental";
inline constexpr char16_t kKeyWholeText[] = u"whole";
inline constexpr char16_t kKeySizePercent[] = u"percent";
inline constexpr char16_t kKeyTranspose[] = u"transpose";
inline constexpr char16_t kKeyWidth[] = u"width";
inline constexpr char16_t kKeyHeight[] = u"height";
inline constexpr char16_t kKeyShift[] = u"shift";
inline constexpr char16_t kKeyExtraText[] = u"extra";
inline constexpr char16_t kKeyStyle[] = u"style";
inline constexpr char16_t kKeyDrawFlag[] = u"hidden";

// A value starting with the relative mark adds to the current value; one
// starting with the raw mark is taken as the number unchanged.
inline constexpr char16_t kRelativeValueMark = kRelativeNumberMark;
inline constexpr char16_t kRawValueMark = u'#';

// ---- Element part and connector item elements ------------------------------
// "<part" attributes ">" connector items "</part>"; each item is an empty
// element "<connector" attributes "/>". Neither tag is a prefix of the other.
inline constexpr char16_t kPartTag[] = u"part";
inline constexpr char16_t kPartOpening[] = u"<part";
inline constexpr char16_t kPartOpeningEnd[] = u">";
inline constexpr char16_t kPartClosing[] = u"</part>";
inline constexpr char16_t kConnectorTag[] = u"connector";
inline constexpr char16_t kConnectorOpening[] = u"<connector";
inline constexpr char16_t kConnectorClosing[] = u"/>";

// ---- Fonts and measuring samples -------------------------------------------
// The font of a new element part and connector item.
inline constexpr const char16_t* kElementDefaultFontSpec = kTextFontSpec;
// Measured to turn a typed width into a scale factor or an offset unit.
inline constexpr char16_t kWidthSampleText[] = u"0";
// Accidental glyphs in front of a label (sharp, flat, natural), in the
// default element font, which carries them.
inline constexpr char16_t kSharpGlyph[] = u"\u266F";
inline constexpr char16_t kFlatGlyph[] = u"\u266D";
inline constexpr char16_t kNaturalGlyph[] = u"\u266E";

// ---- Connector kinds -------------------------------------------------------
// The kind key of an item is its font spec, this joiner and its label.
inline constexpr char16_t kConnectorKindJoiner[] = u"_";
// Opening and closing labels of each connector kind, in the default element
// font; the second forms of kinds 4 and 10 are alternatives. Every label that
// begins with the column prefix opens a kind-10 column too, so no closing
// label begins with it.
inline constexpr char16_t kBraceOpenLabel[] = u"{";  // 2
inline constexpr char16_t kBraceCloseLabel[] = u"}";
inline constexpr char16_t kLeftBraceOpenLabel[] = u"{{";  // 3
inline constexpr char16_t kLeftBraceCloseLabel[] = u"}}";
inline constexpr char16_t kArcOpenLabel[] = u"[";  // 4
inline constexpr char16_t kArcCloseLabel[] = u"]";
inline constexpr char16_t kArcOpenLabelAlt[] = u"[:";
inline constexpr char16_t kArcCloseLabelAlt[] = u":]";
inline constexpr char16_t kBracketOpenLabel[] = u"(";  // 5
inline constexpr char16_t kBracketCloseLabel[] = u")";
inline constexpr char16_t kSquareOpenLabel[] = u"((";  // 6
inline constexpr char16_t kSquareCloseLabel[] = u"))";
inline constexpr char16_t kWaveOpenLabel[] = u"~(";  // 7
inline constexpr char16_t kWaveCloseLabel[] = u")~";
inline constexpr char16_t kTrillOpenLabel[] = u"tr(";  // 8
inline constexpr char16_t kTrillCloseLabel[] = u")tr";
inline constexpr char16_t kDashOpenLabel[] = u"-(";  // 9
inline constexpr char16_t kDashCloseLabel[] = u")-";
inline constexpr char16_t kColumnOpenLabel[] = u"|(";  // 10
inline constexpr char16_t kColumnOpenPrefix[] = u"|:";
inline constexpr char16_t kColumnCloseLabel[] = u")|";
inline constexpr char16_t kColumnCloseLabelAlt[] = u":|";

// Cuts a part's glyph text into its pieces.
inline constexpr char16_t kPieceSeparator = u'`';

// ---- Name lists of element parts -------------------------------------------
// Pitch names are scale digits of numbered notation; the marks follow the
// digit and are removed from a name after transposition.
inline constexpr char16_t kSharpMark = u'#';
inline constexpr char16_t kFlatMark = u'b';
// Entry 0 of the sharp list: the silent name, which is never a pitch.
inline constexpr const char16_t* kSilentName = kFillerText;
// The text of a staff head that holds a note: the event's staff rebuild
// writes it, the accidental display looks for it.
inline constexpr const char16_t* kStaffPositionMark = kNoteHeadText;

// translateName: the naming systems and the keys whose scale digits it reads.
inline constexpr char16_t kLetterSystem[] = u"letter";
inline constexpr char16_t kSolfegeSystem[] = u"solfege";
inline constexpr char16_t kKeyWordC[] = u"C";
inline constexpr char16_t kKeyWordG[] = u"G";
inline constexpr char16_t kKeyWordF[] = u"F";
// Joins the aliases of one source entry.
inline constexpr char16_t kAliasSeparator = u'/';
// Written around the search name: a note a level up or down.
inline constexpr char16_t kOctaveMark = u'.';

// ---- Text blocks -----------------------------------------------------------
// The property keys, attribute names and element texts of a block are in
// model_texts.h: the text block list reads and writes them too.
// Value prefix of a number that adds to the current value.
inline constexpr char16_t kRelativePrefix = kRelativeNumberMark;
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
// The marks are those of pitch names, the glyphs those drawn before labels.
inline constexpr char16_t kSignsSharpMark = kSharpMark;
inline constexpr char16_t kSignsFlatMark = kFlatMark;
inline constexpr const char16_t* kSharpText = kSharpGlyph;
inline constexpr const char16_t* kFlatText = kFlatGlyph;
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

// ---- Element measuring -----------------------------------------------------
// Measured in the part's font: one unit of the extra width of the two longest
// note values and of a chord diagram's string spacing.
inline constexpr char16_t kFirstSampleText[] = u"W";
// Span marks are twice its width; a count note is as wide as it.
inline constexpr const char16_t* kGapText = kBlankText;
// Texts of group-member rows are centred in its width.
inline constexpr char16_t kCentringSampleText[] = u"0";
// The width an accidental takes in front of a note outside staff rows, in the
// default element font.
inline constexpr const char16_t* kAccidentalSampleText = kSharpGlyph;
// Notes of staff rows take the staff font; of the other special rows the small one.
inline constexpr const char16_t* kStaffFontSpec = kFontStaff;
inline constexpr const char16_t* kSmallFontSpec = kFontSmall;
// A blank note of a group-member row shows as this.
inline constexpr char16_t kGapSubstituteText[] = u"-";
// The note head of staff rows as letters of the staff font, for its glyph map
// to draw as engraving glyphs: black (the head as entered on a staff), and its
// forms for the longest value (-2) and the second longest (-1), the latter
// spelled as the flat mark.
inline constexpr const char16_t* kStaffGlyphText = kNoteHeadText;
inline constexpr char16_t kStaffGlyphLongest[] = u"c";
inline constexpr char16_t kStaffGlyphSecondLongest[] = {kFlatMark, u'\0'};
// A text mark of this text takes no room of its own: it becomes the gap text.
inline constexpr char16_t kEmptyMarkText[] = u"_";

// Splits a chord diagram's "name=frets", a count note's "*=count" and each
// key=value item of a substitution text.
inline constexpr char16_t kValueSeparator = u'=';
// Between the items of a substitution text.
inline constexpr char16_t kSubstitutionItemSeparator = kPropertyItemSeparator[0];
// A pitch spec: level, name and accidental, in that order.
inline constexpr char16_t kPitchSeparator = u',';
// Substitution keys. Keys are placeholders too: each key found in a text mark
// is replaced by its value; the pitch key by the pitch as written and the
// new-pitch placeholder by the pitch transposed from the from-key to the
// to-key. No key is a substring of another.
inline constexpr char16_t kFromKey[] = u"%from%";
inline constexpr char16_t kToKey[] = u"%to%";
inline constexpr char16_t kPitchKey[] = u"%pitch%";
inline constexpr char16_t kNewPitchPlaceholder[] = u"%moved%";
inline constexpr char16_t kDefaultFromKey[] = u"C";
inline constexpr char16_t kDefaultToKey[] = u"C";
// The silent name: no pitch, so nothing to transpose.
inline constexpr char16_t kDefaultPitchSpec[] = u"0,0,0";
// A text mark holding a tag gets its font-tag placeholders filled with the
// part's own font: each becomes a font tag ("<font=" spec ">"). Tag texts know
// the one font key, so all four take the same opener. No placeholder is a
// substring of another.
inline constexpr char16_t kFontTagMarker[] = u"<";
inline constexpr const char16_t* kFontTagPlaceholders[4] = {u"<f>", u"<font>", u"<F>", u"<FONT>"};

// A 70% note in the flagged notes font draws the digit's alternative glyph:
// the entry at the digit's place in the key text (SMuFL tuplet0..tuplet9).
inline constexpr char16_t kAlternativeGlyphKey[] = u"0123456789";
inline constexpr const char16_t* kAlternativeGlyphs[10] = {u"\uE880", u"\uE881", u"\uE882", u"\uE883",
                                                           u"\uE884", u"\uE885", u"\uE886", u"\uE887",
                                                           u"\uE888", u"\uE889"};
// A note named "*=n" stands for a count n (a bar count) and draws no glyph.
inline constexpr char16_t kCountMarker[] = u"*";
// Names whose glyph's ink sits right of the middle of its advance: the dots
// below go at 0.6 of the width instead of the middle.
inline constexpr char16_t kWideNameText[] = u"1";
// The text block of a kind-19 part.
inline constexpr char16_t kElementBlockName[] = u"part-text";

// ---- Glyph name table ------------------------------------------------------
// The symbol-name file in the user data folder: "name=value" lines. Values
// are SMuFL characters for symbol names and fret texts (one word per string,
// the lowest string first, split by blanks) for chord names.
inline constexpr const char16_t* kGlyphNameFileName = kSymbolNamesFileName;
// Between name and value: the key/value separator of the start-up settings file.
inline constexpr char16_t kGlyphNameFieldSeparator = u'=';
// Splits a fret text into its strings: a four-string diagram takes the third
// string onwards of the six-string chord.
inline constexpr char16_t kGlyphValueSeparator = u' ';
// Names of four-string diagrams written out in the table ("four:C=0 0 0 3").
inline constexpr char16_t kFourStringPrefix[] = u"four:";
// A name starting with the marker is read as spelled from the sharp roots
// (list X) and looked up with the flat roots (list Y); any other missing
// name the other way. Chord names begin with their root, never with it.
inline constexpr char16_t kGlyphNameMarker[] = u"~";
// Chord roots, index by index the same pitch. X: sharp spellings (the naturals
// as B#, C## and so on, so that no entry begins a flat or natural name); Y:
// flats, then naturals. A flat chord missing from the table is found under
// its sharp name.
inline constexpr const char16_t* kSharpRoots[12] = {u"C#",  u"D#",  u"F#", u"G#",  u"A#",  u"B#",
                                                    u"C##", u"D##", u"E#", u"F##", u"G##", u"A##"};
inline constexpr const char16_t* kFlatRoots[12] = {u"Db", u"Eb", u"Gb", u"Ab", u"Bb", u"C",
                                                   u"D",  u"E",  u"F",  u"G",  u"A",  u"B"};
// The root a fourth below, in sharp (B) and in flat (C) spelling: a ukulele
// chord has the shape of the six-string chord a fourth below on its top four
// strings.
inline constexpr const char16_t* kFourthBelowSharp[12] = {u"G#", u"A#", u"C#", u"D#", u"F", u"G",
                                                          u"A",  u"B",  u"C",  u"D",  u"E", u"F#"};
inline constexpr const char16_t* kFourthBelowFlat[12] = {u"Ab", u"Bb", u"Db", u"Eb", u"F", u"G",
                                                         u"A",  u"B",  u"C",  u"D",  u"E", u"Gb"};

// ---- Element groups of bar edges -------------------------------------------
// The group element: "<edgegroup" style and through attributes ">", then one
// part element per part, each followed by a line feed, and "</edgegroup>".
inline constexpr char16_t kGroupTag[] = u"edgegroup";
inline constexpr char16_t kGroupOpening[] = u"<edgegroup";
inline constexpr char16_t kGroupOpeningEnd[] = u">";
inline constexpr char16_t kGroupClosing[] = u"</edgegroup>";
inline constexpr char16_t kGroupPartEnd[] = u"\n";
// Property keys of a group; the first two are its stored attributes.
inline constexpr char16_t kGroupKeyStyle[] = u"barline";
inline constexpr char16_t kGroupKeyThrough[] = u"through";
inline constexpr char16_t kGroupKeyAbove[] = u"above";
inline constexpr char16_t kGroupKeyBelow[] = u"below";
inline constexpr char16_t kGroupKeySymbol[] = u"symbol";
inline constexpr char16_t kGroupKeyBelowKind[] = u"lowerkind";
// The through value that flips the switch.
inline constexpr const char16_t* kGroupThroughToggle = kRowEndToggle;
// Texts above and below the bar line.
inline constexpr const char16_t* kGroupTextFontSpec = kFontSerif;
// The symbol above the bar line (SMuFL fermataAbove) in the symbol font.
inline constexpr char16_t kGroupSymbolText[] = u"\uE4C0";
// Applied to the symbol part when the user deletes it.
inline constexpr char16_t kGroupSymbolResetText[] = u"size=36";
// The bar number part's text may hold a label between the label markers (the
// label starts five characters after the opening marker). The number and
// letter parts show their keys, which the drawing fills with the bar number
// and the rehearsal letters: each substitution is the key, the value separator,
// the value and this end.
inline constexpr char16_t kGroupLabelOpening[] = u"{lbl:";
inline constexpr char16_t kGroupLabelClosing[] = u"}";
inline constexpr char16_t kGroupNumberKey[] = u"%bar%";
inline constexpr char16_t kGroupLetterKey[] = u"%letter%";
// A group edit holding this word goes to the cell at the bar edge instead, with the word
// replaced by the typed text.
inline constexpr char16_t kGroupCellPlaceholder[] = u"%cell%";
inline constexpr const char16_t* kGroupNumberDefaultText = kGroupNumberKey;
inline constexpr const char16_t* kGroupLetterDefaultText = kGroupLetterKey;
inline constexpr const char16_t* kGroupSubstitutionEnd = kPropertyItemSeparator;
// A bar number shown as this text, or holding the hide marker, is not drawn.
inline constexpr char16_t kGroupNumberHiddenText[] = u"-";
inline constexpr char16_t kGroupNumberHideMarker[] = u"~hide";
// Rehearsal letters for a number that gives no letter.
inline constexpr char16_t kGroupLetterFallback[] = u"*";

// Bar-line specs: parts joined by the part separator, each a list of items
// "name:width" joined by the item separator; widths in units of the bar's scale.
inline constexpr char16_t kSpecPartSeparator[] = u"|";
inline constexpr char16_t kSpecItemSeparator[] = u",";
inline constexpr char16_t kSpecNumberSeparator[] = u":";
inline constexpr char16_t kSpecSolidWord[] = u"line";
inline constexpr char16_t kSpecDashedWord[] = u"dash";
inline constexpr char16_t kSpecSpaceWord[] = u"gap";
inline constexpr char16_t kSpecDotsWord[] = u"dots";
// Styles 1 to 8: plain, double, final, repeat start (four parts: the line
// parts 0 and 2 are drawn, 0 mid-line and 2 at a line start), repeat end,
// dashed, heavy, double heavy. Then the forms of the repeat start and end
// that meet at one bar edge.
inline constexpr const char16_t* kBarLineSpecs[8] = {
    u"line:2",
    u"line:2,gap:5,line:2|line:2|line:2,gap:5,line:2|line:2",
    u"line:2,gap:5,line:7",
    u"line:7,gap:5,line:2,gap:5,dots:10|line:7|line:7,gap:5,line:2,gap:5,dots:10|line:7",
    u"dots:10,gap:5,line:2,gap:5,line:7",
    u"dash:2",
    u"line:7",
    u"line:7,gap:5,line:7",
};
inline constexpr char16_t kJoinedRepeatStartSpec[] =
    u"gap:5,line:2,gap:5,dots:10|gap:5|gap:5,line:2,gap:5,dots:10|gap:5";
inline constexpr char16_t kJoinedRepeatEndSpec[] = u"dots:10,gap:5,line:2,gap:5,line:7";
// The drawn-part records a group keeps for redrawing its selection: seven
// fields each, none of which holds either separator.
inline constexpr char16_t kGroupRecordFieldSeparator[] = u"\t";
inline constexpr char16_t kGroupRecordEnd[] = u"\n";

// ---- Paired marks of bar lines ---------------------------------------------
// End glyphs of the two bracket styles, in the symbol font (SMuFL bracketTop,
// bracketBottom, reversedBracketTop, reversedBracketBottom). The symbol font's glyph map
// gives them the bar's width as their advance and lifts them onto the bar's ends.
inline constexpr char16_t kBracketTopGlyph[] = u"\uE003";
inline constexpr char16_t kBracketBottomGlyph[] = u"\uE004";
inline constexpr char16_t kSecondBracketTopGlyph[] = u"\uE005";
inline constexpr char16_t kSecondBracketBottomGlyph[] = u"\uE006";

// ---- Drawing element parts and connector items ------------------------------
// Between the fields of a part's drawing key (its last drawing arguments, for
// replaying it) and of a connector item's place record. Neither occurs in the
// text of a number, and neither is a substring of the other.
inline constexpr char16_t kDrawKeySeparator[] = u",";
inline constexpr char16_t kPlaceSeparator[] = u";";
// The flags of a drawing key.
inline constexpr char16_t kDrawKeyTrue[] = u"true";
inline constexpr char16_t kDrawKeyFalse[] = u"false";
// A label, mark or note of the placeholder text (the blank written in front of
// every attribute key) stands for nothing to show: it draws as a grey box where
// hidden things are shown. A note named with the second placeholder (a free head
// of a staff or tablature) is one too.
inline constexpr const char16_t* kPlaceholderText = kBlankText;
inline constexpr const char16_t* kSecondPlaceholderText = kPlaceholderHeadText;

// A placeholder note whose glyph text is the bar text draws a thin upright line;
// the replaced texts show as their replacements in the special-glyph font: a
// free head shows nothing, a comma a breath mark (SMuFL breathMarkComma).
inline constexpr char16_t kPlaceholderBarText[] = u"|";
inline constexpr const char16_t* kReplacedGlyphTexts[2] = {kPlaceholderHeadText, u","};
inline constexpr const char16_t* kReplacementGlyphTexts[2] = {u"", u"\uE4CE"};
inline constexpr const char16_t* kSpecialGlyphFontSpec = kFontSymbol;

// The two longest values of a special row's note whose name (a main part: its
// glyph text) holds the frame marker: the glyph chosen by the further markers
// (SMuFL noteheadWhole, noteheadHalf), else the glyph text itself, centred in
// the part. Other long notes are framed by an oval.
inline constexpr char16_t kFrameMarker[] = u"@";
inline constexpr char16_t kFrameGlyphMarker[] = u"^";
inline constexpr char16_t kSecondFrameGlyphMarker[] = u"~";
inline constexpr char16_t kFrameGlyph[] = u"\uE0A2";
inline constexpr char16_t kSecondFrameGlyph[] = u"\uE0A3";
// A special row's note whose glyph text holds it draws no augmentation dots.
inline constexpr char16_t kDotlessMarker[] = u"!";

// Accidentals shown in front of a note (sharp, flat, natural by the shown code
// 1 to 3) in the note symbol font; a connector label draws the same characters
// in the default element font.
inline constexpr const char16_t* kAccidentalGlyphs[3] = {kSharpGlyph, kFlatGlyph, kNaturalGlyph};
inline constexpr const char16_t* kNoteSymbolFontSpec = kFontSymbol;
// Staff rows draw them in the staff-symbol font at 4.4 times the note's size, as
// letters whose glyph map turns them into the engraving accidentals at the
// note's own size, on its line. The sharp is the one measured for the room.
inline constexpr const char16_t* kStaffSymbolFontSpec = kSmallFontSpec;
inline constexpr const char16_t* kStaffAccidentalGlyphs[3] = {u"#", u"d", u"n"};

// A held note's extension dash.
inline constexpr char16_t kDashText[] = u"\u2013";
// Decoration pieces of a note text (from the fourth piece on): a rounded frame
// and a plain frame round the whole text.
inline constexpr char16_t kRoundFramePiece[] = u"()";
inline constexpr char16_t kFramePiece[] = u"[]";
// The bar count over a multi-bar rest.
inline constexpr char16_t kCountFontSpec[] = u"DejaVu Serif:bold";

// ---- Connector shapes ----------------------------------------------------------
// Kinds 7 and 8: an arpeggio with its arrow at the top and one with its arrow at
// the bottom, drawn as one symbol glyph stretched over the pair (the symbol
// font's glyph map hangs them below their origin).
inline constexpr char16_t kConnectorWaveGlyph[] = u"\uF700";
inline constexpr char16_t kConnectorTrillGlyph[] = u"\uF701";
// Kinds 4 and 10 put an arrowhead at the top of the column for the second
// opening label and at its foot for the second closing label (SMuFL
// arrowheadBlackUp, and arrowheadBlackDown hung below its origin by the glyph
// map). Kind 10 sizes the symbol font so that the sizing glyph is as wide as
// the item.
inline constexpr const char16_t* kArcArrowOpenLabel = kArcOpenLabelAlt;
inline constexpr const char16_t* kArcArrowCloseLabel = kArcCloseLabelAlt;
inline constexpr const char16_t* kColumnArrowOpenLabel = kColumnOpenPrefix;
inline constexpr const char16_t* kColumnArrowCloseLabel = kColumnCloseLabelAlt;
inline constexpr char16_t kConnectorOpeningMark[] = u"\uEB78";
inline constexpr char16_t kConnectorClosingMark[] = u"\uF702";
inline constexpr const char16_t* kColumnSizingText = kConnectorOpeningMark;

// ---- Span shapes -------------------------------------------------------------
// Between the sixteen fields of a shape's specification. A text field (label,
// font spec) holding it, or beginning with the codec marker, is written in the
// marked Base64 form, so that no label can shift the fields after it.
inline constexpr char16_t kShapeSpecSeparator[] = u"\t";
// Splits a shape's label into its first and second part.
inline constexpr char16_t kShapeLabelSeparator[] = u"//";
// Markers inside a label, matched with "contains", so none is a substring of
// another: a tie (a filled arc band), the two forced forms of a curve with both
// ends on the line (an arch, a hooked bracket), and a sub-text drawn in the
// middle of a curve, up to its end marker or the label's end.
inline constexpr char16_t kShapeTieMarker[] = u"~tie";
inline constexpr char16_t kShapeArchMarker[] = u"~arch";
inline constexpr char16_t kShapeHooksMarker[] = u"~hooks";
inline constexpr char16_t kShapeSubTextMarker[] = u"[[";
inline constexpr char16_t kShapeSubTextEnd[] = u"]]";
// A bracket label part equal to it leaves that end without its hook.
inline constexpr char16_t kShapeNoHookText[] = u"-";
// A dashed-line label part equal to it closes that end with a solid line.
inline constexpr char16_t kShapeEndLineText[] = u"|";
// The text of a line with a text in its middle is followed by this one, in the
// plain text font: it keeps the line clear of the text.
inline constexpr const char16_t* kShapeMiddleSpacer = kBlankText;
inline constexpr const char16_t* kShapeMiddleSpacerFontSpec = kTextFontSpec;
// The second label part of a curve and of a line with an end text is drawn in
// this font; an end text equal to the arrow turns round on a line drawn from
// right to left.
inline constexpr const char16_t* kShapeEndTextFontSpec = kTextFontSpec;
inline constexpr char16_t kShapeArrowText[] = u">";
inline constexpr char16_t kShapeReversedArrowText[] = u"<";
// A tuplet bracket's number; its curved arm ends are at most 2.5 times half
// the width of the hook unit text deep.
inline constexpr const char16_t* kTupletNumberFontSpec = kCountFontSpec;
inline constexpr const char16_t* kTupletDepthText = kHookUnitText;

// ---- Span layout ---------------------------------------------------------------
// The main part of a cell's line-start and line-end nodes, rebuilt by each span
// collection.
inline constexpr char16_t kSpanMainPartText[] = u"~span";
// A span carried over from the previous line starts at its line-start node with a part of
// this text; a span that began on an earlier line draws it as its start and end texts.
inline constexpr char16_t kSpanContinuationText[] = u"~carried";
// An end mark of kinds 13 and 14 of this text keeps the line at the mark's middle.
inline constexpr char16_t kSpanEndMarkText[] = u"~endmark";
// A start text holding it draws a bow whose height grows with its length; matched with
// "contains", so it is no substring of the shape label markers, nor they of it.
inline constexpr char16_t kSpanBowText[] = u"~bow";
// Replaced in a span's label by the text of its end part.
inline constexpr char16_t kSpanEndTextPlaceholder[] = u"%endtext%";

// ---- Import connectors ---------------------------------------------------------
// An imported row that carries content under its head row is joined to it by a
// column at the start and at the end of each run of bars with content: an
// opening item on the head row's event, a closing one on the content row's,
// both in the default element font.
inline constexpr const char16_t* kImportRunHeadStartText = kColumnOpenLabel;
inline constexpr const char16_t* kImportRunContentStartText = kColumnCloseLabel;
inline constexpr const char16_t* kImportRunHeadEndText = kColumnOpenLabel;
inline constexpr const char16_t* kImportRunContentEndText = kColumnCloseLabel;
inline constexpr const char16_t* kImportRunFontSpec = kElementDefaultFontSpec;

// ---- Chord diagrams ------------------------------------------------------------
// The name is drawn in the part's font spec with this character appended.
inline constexpr char16_t kDiagramNameFontSuffix = u'2';
// A name holding the separator after its first character shows only what
// comes before it ("Am@2", a second voicing, shows as "Am").
inline constexpr char16_t kDiagramNameSeparator[] = u"@";
// The fret markers are fitted to the cell by the sizing sample.
inline constexpr char16_t kDiagramSizingSample[] = u"\u25CF";
// After the base fret of a diagram higher up the neck: "7fr".
inline constexpr char16_t kDiagramPositionSuffix[] = u"fr";
// Measured after the position label to keep it clear of the grid.
inline constexpr char16_t kDiagramLabelPad = u'6';
// Fret words: a muted and an open string; mark words: a barre is drawn, or not.
inline constexpr char16_t kDiagramMuteWord[] = u"X";
inline constexpr char16_t kDiagramOpenWord[] = u"0";
inline constexpr char16_t kDiagramBarreWord[] = u"b";
inline constexpr char16_t kDiagramNoBarreWord[] = u"n";
// Markers: a muted string, an open string, a fretted string, and the white
// disc laid under a finger number on a barre.
inline constexpr char16_t kDiagramMuteGlyph[] = u"\u00D7";
inline constexpr char16_t kDiagramOpenGlyph[] = u"\u25CB";
inline constexpr char16_t kDiagramDotGlyph[] = u"\u25CF";
inline constexpr char16_t kDiagramUnderlayGlyph[] = u"\u25CF";
// Mark texts of a fret word that name a fingering symbol, and their glyphs: the
// fingers 1 to 4 as numbered dots and the thumb. The names start with a letter,
// since a fret word's leading digits are its fret.
inline constexpr const char16_t* kFingerNames[5] = {u"f1", u"f2", u"f3", u"f4", u"ft"};
inline constexpr const char16_t* kFingerGlyphs[5] = {u"\u278A", u"\u278B", u"\u278C", u"\u278D", u"T"};

// ---- Drag handle -----------------------------------------------------------------
// The kind of a drag that started on the view's handle box. A selection's kind text starts
// with the property item separator, so it never equals this.
inline constexpr char16_t kHandleKind[] = u"drag-handle";
// The guide labels: "X=12.5mm" along a vertical guide, "Y=12.5mm" along a horizontal one.
inline constexpr char16_t kGuideLabelX[] = u"X=";
inline constexpr char16_t kGuideLabelY[] = u"Y=";
inline constexpr char16_t kGuideLabelUnit[] = u"mm";
// The coordinates label: opening, X, separator, Y, closing: "(12.5, 3.0) mm".
inline constexpr char16_t kCoordinatesOpening[] = u"(";
inline constexpr char16_t kCoordinatesSeparator[] = u", ";
inline constexpr char16_t kCoordinatesClosing[] = u") mm";
// The ruler labels take the size at which this sample fits twice the ruler width and half
// its height.
inline constexpr char16_t kRulerLabelSample[] = u"00";

// ---- Line records and line measuring ----------------------------------------------
// Follows each bar id in a line's signature, so that ids 1, 23 and 12, 3 differ.
inline constexpr char16_t kLineSignatureSeparator = u',';
// Follows each shown row index in a line's list of shown rows.
inline constexpr char16_t kVisibleRowSeparator = u',';
// Parts of the key of what a line's measuring takes from outside its bars: between the
// rows of carried spans, between two span kinds, and before the selected row.
inline constexpr char16_t kOutsideRowSeparator = u';';
inline constexpr char16_t kOutsideKindSeparator = u',';
inline constexpr char16_t kOutsideSelectionMarker = u'@';
// Before the digest of what the layout pass wrote into a line's bars.
inline constexpr char16_t kPassInputsMarker = u'!';
// A spacing text of the line index may start with this marker, which is dropped.
inline constexpr char16_t kSpacingTextMarker = u'#';
// Row labels: a label of the hidden text counts as none; the no-label text shows none.
inline constexpr char16_t kHiddenLabelText[] = u"~hidden";
inline constexpr char16_t kNoLabelText[] = u"~none";

// A closed bracket over bars is labelled with its opening symbol's text (this one when that
// has none), the shape label separator and its closing symbol's text.
inline constexpr char16_t kBracketDefaultLabel[] = u"bars";
// The margin frame drawn on the screen page (RRGGBB).
inline constexpr char16_t kMarginFrameColour[] = u"B0C4DE";

// ---- Page areas and the layout pass ------------------------------------------------
// Sub-area names: every even or odd page, and the separator of a page range ("2-4").
inline constexpr char16_t kEvenPagesName[] = u"even";
inline constexpr char16_t kOddPagesName[] = u"odd";
inline constexpr char16_t kPageRangeSeparator = u'-';
// Between paper width and height in the key of a bars-per-line list ("297.0x210.0=3").
inline constexpr char16_t kPaperKeySeparator[] = u"x";
// Appended to the row names shown in the row-list text block.
inline constexpr char16_t kRowListSettingsSuffix[] = u";";

// ---- Page area list text -----------------------------------------------------------
// The stored area list: records each followed by the record separator, fields joined by
// the field separator. Inside a stored record a sub-area is its name, the name separator
// and its four numbers each followed by the number separator, then the sub-area
// separator; a typed sub-area and the sizes list join numbers by the field separator.
// No two of these are alike, and none is a digit, '.', '-' or a Base64 character.
inline constexpr char16_t kAreaRecordSeparator = u'@';
inline constexpr char16_t kAreaFieldSeparator = u',';
inline constexpr char16_t kAreaNumberSeparator = u':';
inline constexpr char16_t kSubAreaNameSeparator = u'=';
inline constexpr char16_t kSubAreaSeparator = u';';
inline constexpr char16_t kAreaSizesTerminator = u'|';
// Follows each name of the sub-area names list.
inline constexpr char16_t kSubAreaNamesTerminator = u';';
// A stored row list is this marker and the URL-safe Base64 of its text, so that a row
// value cannot hold a separator; a row list without the marker is read as it stands.
inline constexpr char16_t kAreaRowListMarker = u'~';
// The row attribute whose values make the stored row list, each followed by the row
// list terminator.
inline constexpr const char16_t* kAreaRowListAttribute = kRowKeyId;
inline constexpr char16_t kAreaRowListTerminator = u'!';

}  // namespace vexnor::texts
