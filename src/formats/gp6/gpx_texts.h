// Fixed texts of the Guitar Pro 6 reader, each spelled once.
#pragma once

namespace vexnor::gpx_texts {

// ---- Statuses the importer shows -------------------------------------------
inline constexpr char16_t kNotGuitarPro6File[] = u"not a Guitar Pro 6 file";
// gpxStatusText returns this for GpxStatus::damagedFile, which covers contents out of range as
// well as contents too large.
inline constexpr char16_t kDamagedFile[] = u"damaged file";

// ---- Container ---------------------------------------------------------------
// The entry that holds the score document.
inline constexpr char16_t kScoreEntryName[] = u"score.gpif";

// ---- Score document: element, attribute and property names ------------------
// The names the score document of a Guitar Pro 6 file uses. pugixml works on
// UTF-8, so the names it is asked for are narrow texts.
inline constexpr char kScoreElement[] = "Score";
inline constexpr char kTitleElement[] = "Title";
// XML names are case-sensitive: the capital T inside the word is needed for a match.
inline constexpr char kSubtitleElement[] = "SubTitle";
inline constexpr char kMasterTrackElement[] = "MasterTrack";
inline constexpr char kAutomationListElement[] = "Automations";
inline constexpr char kAutomationElement[] = "Automation";
inline constexpr char kTrackListElement[] = "Tracks";
inline constexpr char kTrackElement[] = "Track";
inline constexpr char kNameElement[] = "Name";
inline constexpr char kInstrumentElement[] = "GeneralMidi";
inline constexpr char kProgramElement[] = "Program";
inline constexpr char kPropertyListElement[] = "Properties";
inline constexpr char kPropertyElement[] = "Property";
// An attribute, in lower case; the element kNameElement is spelled with a capital N, and the two
// don't match each other.
inline constexpr char kPropertyNameAttribute[] = "name";
// A property name is the value of an attribute, not an element name: looking for an element called
// Tuning is a different query. The same holds for String, Fret and Muted below.
inline constexpr char kTuningProperty[] = "Tuning";
inline constexpr char kPitchListElement[] = "Pitches";
inline constexpr char kMasterBarListElement[] = "MasterBars";
inline constexpr char kMasterBarElement[] = "MasterBar";
inline constexpr char kTimeElement[] = "Time";
inline constexpr char kRepeatElement[] = "Repeat";
inline constexpr char kRepeatStartAttribute[] = "start";
inline constexpr char kRepeatEndAttribute[] = "end";
inline constexpr char kBarListElement[] = "Bars";
inline constexpr char kBarElement[] = "Bar";
inline constexpr char kVoiceListElement[] = "Voices";
inline constexpr char kVoiceElement[] = "Voice";
inline constexpr char kBeatListElement[] = "Beats";
inline constexpr char kBeatElement[] = "Beat";
inline constexpr char kGraceElement[] = "GraceNotes";
inline constexpr char kRhythmElement[] = "Rhythm";
inline constexpr char kReferenceAttribute[] = "ref";
inline constexpr char kNoteListElement[] = "Notes";
inline constexpr char kNoteElement[] = "Note";
inline constexpr char kTieElement[] = "Tie";
inline constexpr char kTieDestinationAttribute[] = "destination";
inline constexpr char kAccidentalElement[] = "Accidental";
inline constexpr char kStringProperty[] = "String";
inline constexpr char kFretProperty[] = "Fret";
inline constexpr char kMarkedProperty[] = "Muted";
inline constexpr char kRhythmListElement[] = "Rhythms";
inline constexpr char kNoteValueElement[] = "NoteValue";
inline constexpr char kTupletElement[] = "PrimaryTuplet";
inline constexpr char kTupletCountAttribute[] = "num";
inline constexpr char kDotElement[] = "AugmentationDot";
inline constexpr char kDotCountAttribute[] = "count";

// XML carries no booleans, so a flag arrives as text and equals this only in lower case.
inline constexpr char kTrueText[] = "true";
// Wide, unlike the names above, because readNumberList takes its text and separator as TextView.
// With this separator "40 45 50" gives three numbers, while a doubled blank, as in "40  45",
// leaves an empty piece that reads as 0: 40, 0, 45.
inline constexpr char16_t kListSeparator[] = u" ";
// Splits a text such as "3/4" into 3 and 4, the numerator and denominator order that
// GpxMasterBar::timeSignature keeps.
inline constexpr char16_t kRatioSeparator[] = u"/";

// ---- Diagnostics -------------------------------------------------------------
inline constexpr char kUnreadableDocument[] = "Guitar Pro 6 score document could not be parsed: ";
// Ends in a blank so that a name can follow directly; being narrow, it joins with the element
// names above without conversion.
inline constexpr char kMissingList[] = "Guitar Pro 6 score document lacks the list ";
// Also ends in a blank, for an attribute name to follow.
inline constexpr char kMissingAttribute[] = "Guitar Pro 6 score document lacks the attribute ";

}  // namespace vexnor::gpx_texts
