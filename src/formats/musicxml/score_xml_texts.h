// Fixed texts of the score XML importer, each spelled once: the names of the
// foreign form (narrow, as pugixml reads UTF-8) and the texts of our own that
// the import records carry.
#pragma once

namespace vexnor::score_xml_texts {

// ---- Statuses of a refused import ------------------------------------------
inline constexpr char16_t kStatusMissingFile[] = u"the file does not exist";
inline constexpr char16_t kStatusUnreadable[] = u"the file cannot be read";
inline constexpr char16_t kStatusTooLarge[] = u"the score is too large to import";
inline constexpr char16_t kStatusParseError[] = u"the file is not well-formed XML at offset ";
inline constexpr char16_t kStatusCompressed[] =
    u"the file is compressed score XML (.mxl), which is not read; unpack its score file first";
inline constexpr char16_t kStatusTimeWise[] = u"time-wise scores are not read";
inline constexpr char16_t kStatusNotScore[] = u"the file holds no part-wise score";
inline constexpr char16_t kStatusNoPart[] = u"no part of the score could be converted";
inline constexpr char16_t kStatusWriteFailed[] = u"the imported document could not be written";
// Follows the count of notes a converted score left out.
inline constexpr char16_t kNoticeNotesLeftOut[] =
    u" notes were left out: a staff keeps four voices in a measure and a part keeps 16 staves";

// ---- The foreign form: elements and attributes ------------------------------
inline constexpr char kPartWiseRoot[] = "score-partwise";
inline constexpr char kTimeWiseRoot[] = "score-timewise";
inline constexpr char kMovementTitle[] = "movement-title";
inline constexpr char kWork[] = "work";
inline constexpr char kWorkTitle[] = "work-title";
inline constexpr char kPartList[] = "part-list";
inline constexpr char kPartGroup[] = "part-group";
inline constexpr char kScorePart[] = "score-part";
inline constexpr char kGroupName[] = "group-name";
inline constexpr char kPartName[] = "part-name";
inline constexpr char kPartAbbreviation[] = "part-abbreviation";
inline constexpr char kPartNameDisplay[] = "part-name-display";
inline constexpr char kDisplayText[] = "display-text";
inline constexpr char kScoreInstrument[] = "score-instrument";
inline constexpr char kInstrumentName[] = "instrument-name";
inline constexpr char kPart[] = "part";
inline constexpr char kMeasure[] = "measure";
inline constexpr char kAttributes[] = "attributes";
inline constexpr char kDivisions[] = "divisions";
inline constexpr char kKey[] = "key";
inline constexpr char kFifths[] = "fifths";
inline constexpr char kMode[] = "mode";
inline constexpr char kTime[] = "time";
inline constexpr char kBeats[] = "beats";
inline constexpr char kBeatType[] = "beat-type";
inline constexpr char kMeasureStyle[] = "measure-style";
inline constexpr char kBarline[] = "barline";
inline constexpr char kBarStyle[] = "bar-style";
inline constexpr char kRepeat[] = "repeat";
inline constexpr char kEnding[] = "ending";
inline constexpr char kDirection[] = "direction";
inline constexpr char kDirectionType[] = "direction-type";
inline constexpr char kWords[] = "words";
inline constexpr char kDynamics[] = "dynamics";
inline constexpr char kWedge[] = "wedge";
inline constexpr char kBackup[] = "backup";
inline constexpr char kForward[] = "forward";
inline constexpr char kNote[] = "note";
inline constexpr char kChord[] = "chord";
inline constexpr char kGrace[] = "grace";
inline constexpr char kDot[] = "dot";
inline constexpr char kPitch[] = "pitch";
inline constexpr char kStep[] = "step";
inline constexpr char kAlter[] = "alter";
inline constexpr char kOctave[] = "octave";
inline constexpr char kUnpitched[] = "unpitched";
inline constexpr char kDisplayStep[] = "display-step";
inline constexpr char kDisplayOctave[] = "display-octave";
inline constexpr char kStaves[] = "staves";
inline constexpr char kNotehead[] = "notehead";
inline constexpr char kStem[] = "stem";
inline constexpr char kDuration[] = "duration";
inline constexpr char kType[] = "type";
inline constexpr char kTimeModification[] = "time-modification";
inline constexpr char kActualNotes[] = "actual-notes";
inline constexpr char kNormalNotes[] = "normal-notes";
inline constexpr char kVoice[] = "voice";
inline constexpr char kStaff[] = "staff";
inline constexpr char kLyric[] = "lyric";
inline constexpr char kText[] = "text";
inline constexpr char kSyllabic[] = "syllabic";
inline constexpr char kNotations[] = "notations";
inline constexpr char kTuplet[] = "tuplet";
inline constexpr char kSlur[] = "slur";
inline constexpr char kTied[] = "tied";

inline constexpr char kIdAttribute[] = "id";
inline constexpr char kTypeAttribute[] = "type";
inline constexpr char kNumberAttribute[] = "number";
inline constexpr char kLocationAttribute[] = "location";
inline constexpr char kDirectionAttribute[] = "direction";
inline constexpr char kPlacementAttribute[] = "placement";

// Attribute values.
inline constexpr char kStartValue[] = "start";
inline constexpr char kStopValue[] = "stop";
inline constexpr char kLeftValue[] = "left";
inline constexpr char kBelowValue[] = "below";
inline constexpr char kInvertedValue[] = "inverted";
inline constexpr char kForwardValue[] = "forward";
inline constexpr char kBackwardValue[] = "backward";
// Bar styles: a repeat start, a repeat end or a final bar line, a double bar.
inline constexpr char kHeavyLightStyle[] = "heavy-light";
inline constexpr char kLightHeavyStyle[] = "light-heavy";
inline constexpr char kLightLightStyle[] = "light-light";
// Continued syllables take a hyphen.
inline constexpr char kSyllableBegin[] = "begin";
inline constexpr char kSyllableMiddle[] = "middle";
// A stem of this value draws no stem; a note head of this value is a cross.
inline constexpr char kNoStemValue[] = "none";
inline constexpr char kCrossHeadValue[] = "x";
// Grace note types and their value codes.
inline constexpr char kEighthType[] = "eighth";
inline constexpr char kSixteenthType[] = "16th";
inline constexpr char kThirtySecondType[] = "32nd";
// Wedge types: opening the two spanning marks; the stop value closes.
inline constexpr char kCrescendoValue[] = "crescendo";
inline constexpr char kDiminuendoValue[] = "diminuendo";

// The seven steps in the order of their note-name numbers (C is 1).
inline constexpr char kSteps[] = "CDEFGAB";

// ---- Keys ----------------------------------------------------------------------
// Key names by number of flats (fifths 0 or less) and of sharps (1 or more);
// entry 0 is the key without accidentals.
inline constexpr const char16_t* kFlatKeyNames[8] = {u"C", u"F", u"Bb", u"Eb", u"Ab", u"Db", u"Gb", u"Cb"};
inline constexpr const char16_t* kSharpKeyNames[8] = {u"C", u"G", u"D", u"A", u"E", u"B", u"F#", u"C#"};
// From this position on, a key name's offset in the twelve-name lists counts
// downwards (a key of A or B sits below C, not above it).
inline constexpr int kFlatOffsetTurn = 9;
inline constexpr int kSharpOffsetTurn = 10;

// ---- Texts of our own ---------------------------------------------------------
// Joins the time signatures met into the document's list.
inline constexpr char16_t kTimeListSeparator[] = u";";
// Joins the short name after the row's name (the row reads what follows the
// first '/' as its short name).
inline constexpr char16_t kShortNameSeparator[] = u"/";
// A group of this name, with the first or last marker, makes its single-staff
// parts open (type 2) and close (type -2) the group's bracket.
inline constexpr char16_t kBracketGroupName[] = u"bracket";
// Follow a group's name for its first and its last part.
inline constexpr char16_t kGroupFirstMarker[] = u"<";
inline constexpr char16_t kGroupLastMarker[] = u">";
// A continued syllable ends with it.
inline constexpr char16_t kHyphen[] = u"-";
// A verse without text at an event.
inline constexpr char16_t kEmptyVerseText[] = u"_";
// Put into the span slots of the main part where the voice rows start and end
// holding content.
inline constexpr char16_t kVoiceRegionStart[] = u"v+";
inline constexpr char16_t kVoiceRegionEnd[] = u"v-";
// The text between a tuplet span's actual and normal counts.
inline constexpr char16_t kTupletRatioSeparator[] = u":";
// The glyphs of an arpeggio sign: up, down and plain (SMuFL arpeggiatoUp,
// arpeggiatoDown, arpeggiato).
inline constexpr char16_t kArpeggioUp[] = u"\uE634";
inline constexpr char16_t kArpeggioDown[] = u"\uE635";
inline constexpr char16_t kArpeggioPlain[] = u"\uE63C";
inline constexpr char kUpValue[] = "up";
inline constexpr char kDownValue[] = "down";

// Document texts of the header that an import leaves at their default.
inline constexpr char16_t kDefaultDocumentText[] = u"";

}  // namespace vexnor::score_xml_texts
