// Fixed texts of the Guitar Pro 6 import into the score, each spelled once.
#pragma once

#include <array>

#include "engine/engine_texts.h"
#include "formats/midi/midi_texts.h"
#include "model/model_texts.h"

namespace vexnor::gpx_import_texts {

// ---- Statuses the import step shows ---------------------------------------
inline constexpr char16_t kUnreadableFile[] = u"Guitar Pro file could not be read";
inline constexpr char16_t kTooLarge[] = u"Guitar Pro file too large to import";
// Then the track names, split by the separator.
inline constexpr char16_t kSilentTracks[] =
    u"Imported. These tracks stay silent, their notes have no string and fret to read a pitch from: ";
inline constexpr char16_t kTrackNameSeparator[] = u", ";

// ---- Row groups -------------------------------------------------------------
inline constexpr const char16_t* kSixStringKind = texts::kSixStringGroupKind;
inline constexpr const char16_t* kFourStringKind = texts::kFourStringGroupKind;
inline constexpr const char16_t* kNotationKind = texts::kNumberedGroupKind;
// The tablature head row's instrument: the key the MIDI export reads, then
// the track's program number.
inline constexpr const char16_t* kProgramKey = texts::kMidiProgramKey;

// ---- Pitches ------------------------------------------------------------------
// Pitches come from these tunings, not from the file's, lowest string first.
// Note names start two octaves below middle C, so the four-string tuning
// sounds an octave above a bass.
inline constexpr char16_t kSixStringTuning[] = u"E2 A2 D3 G3 B3 E4";
inline constexpr char16_t kFourStringTuning[] = u"E2 A2 D3 G3";
// Spells every pitch, black keys as sharps.
inline constexpr const char16_t* kPitchSpelling = texts::kSecondStepSelector;

// ---- Note values --------------------------------------------------------------
// The score document's note-value names, in the order of their value codes.
inline constexpr std::array<const char16_t*, 7> kNoteValueNames{u"Whole", u"Half", u"Quarter", u"Eighth",
                                                                u"16th",  u"32nd", u"64th"};

// ---- Chord text of a tablature event --------------------------------------------
// One slot per string, string 0 first, each followed by the separator.
inline constexpr char16_t kChordLead[] = u"";
inline constexpr const char16_t* kChordSeparator = texts::kPitchListSeparator;
inline constexpr const char16_t* kEmptySlot = texts::kPlaceholderHeadText;
inline constexpr const char16_t* kRestText = texts::kRestText;

// ---- Settings -------------------------------------------------------------------
inline constexpr const char16_t* kTitleSetting = texts::kTitleBlockName;
inline constexpr const char16_t* kSubtitleSetting = texts::kSubtitleBlockName;
inline constexpr const char16_t* kListedRowSeparator = texts::kIdListSeparator;
// The time signature of a bar.
inline constexpr const char16_t* kTimeKey = texts::kBarKeyTime;
inline constexpr char16_t kTimeSeparator[] = u"/";

}  // namespace vexnor::gpx_import_texts
