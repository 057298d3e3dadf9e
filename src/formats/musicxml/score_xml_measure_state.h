// The importer's state while one measure of one staff is read, and the
// inputs of its note reader. Internal to the importer's sources.
#pragma once

#include <array>
#include <cstdint>
#include <pugixml.hpp>

#include "formats/musicxml/measure_record.h"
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
  int highestStaff = 1;
  int voice = 1;
  // 0 the head row, 1 to 3 the voice rows, 4 the lyrics row.
  std::array<MeasureRecord, 5> records;
};

struct ScoreXmlImporter::NoteSource {
  pugi::xml_node note;
  // Set for the rest of a forward or backward move.
  bool moveRest = false;
  std::int64_t restDuration = 0;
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
