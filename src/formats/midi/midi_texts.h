// Fixed texts that the MIDI file writer reads in the texts it is handed.
//
// The entry and in-entry separators must be those of the part-list text that
// the score model builds for an event (entries end with ';', a flagged entry
// is "number,flag;"), and the tempo separator the one that the document's
// tempo text and the tempo marks put between note value and beats ("4=120").
#pragma once

#include "foundation/foundation_texts.h"
#include "model/model_texts.h"

namespace vexnor::texts {

// ---- MIDI file writer ------------------------------------------------------
// Blanks are removed from a tempo text before it is read, so "4 = 120" reads
// as "4=120": the filler is the shared blank text, and the writer's own blank
// text that replaces it is empty. An empty chord entry ("1;;2;") sounds no note.
inline constexpr const char16_t* kMidiTempoFiller = kBlankText;
inline constexpr char16_t kMidiBlankText[] = u"";
inline constexpr char16_t kMidiTempoSeparator[] = u"=";
inline constexpr char16_t kMidiEntrySeparator[] = u";";
inline constexpr char16_t kMidiInEntrySeparator[] = u",";

// ---- Score export -----------------------------------------------------------
// What an event with no sounding note plays: a rest of its length.
inline constexpr char16_t kMidiDefaultNoteText[] = u"0;";
// May stand before the number of a row's program text ("program:25").
inline constexpr char16_t kMidiProgramKey[] = u"program:";

}  // namespace vexnor::texts
