// The importer's state while one measure of one staff is read, and the
// inputs of its note reader. Internal to the importer's sources.
#pragma once

#include <array>
#include <cstdint>
#include <pugixml.hpp>

#include "formats/musicxml/measure_record.h"
#include "formats/musicxml/note_children.h"
#include "formats/musicxml/score_xml_importer.h"
#include "foundation/text.h"

namespace vexnor {

struct ScoreXmlImporter::MeasureState {
  static constexpr int kLyricsRecord = 4;

  // In divisions from the measure's start; voices are laid end to end.
  std::int64_t position = 0;
  std::int64_t secondCounter = 0;
  // In divisions, each note's length once: where a key change stands.
  std::int64_t keyPosition = 0;
  // Where the measure's elements stand in time whatever their staff (moved
  // back by backward moves), and up to where the staff being read is filled
  // in its current stretch: a note of that staff after notes of others
  // first fills the gap with a rest, and one standing before the filled time
  // starts the next stretch (its next voice).
  std::int64_t now = 0;
  std::int64_t staffFilled = 0;
  // The staff of the last note or move (a note without a staff child keeps
  // it), and the staff and onset of the last note that chord notes join.
  int currentStaff = 1;
  int headStaff = 1;
  std::int64_t headOnset = 0;
  // The last note made no event: its chord notes make none either.
  bool headDropped = false;
  // 0 the head row, 1 to 3 the voice rows, 4 the lyrics row.
  std::array<MeasureRecord, 5> records;
};

// What the walk of every staff needs to know of a note, read once.
struct ScoreXmlImporter::NoteFacts {
  // In divisions; 0 for a grace note.
  std::int64_t length = 0;
  // The note's staff (a note without a staff child keeps the one before),
  // at most one past kMostStaves.
  int staff = 1;
  bool chord = false;
  bool grace = false;
};

struct ScoreXmlImporter::NoteSource {
  pugi::xml_node note;
  // Set for the rest of a forward or backward move and for the rest that
  // fills a gap in the staff.
  bool moveRest = false;
  std::int64_t restDuration = 0;
  // The note's children, found once by the measure walk; none for a rest.
  const NoteChildren* children = nullptr;
  // A chord note whose chord began on another staff: it starts a chord of
  // its own on this one.
  bool startsChord = false;
};

// A mark from a note's notations or a direction: its group (the container
// element, or empty), its name and text, and where it stands.
struct ScoreXmlImporter::MarkItem {
  Text group;
  Text name;
  Text text;
  Text type;
  bool below = false;
};

}  // namespace vexnor
