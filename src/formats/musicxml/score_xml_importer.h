// Converts a part-wise score XML file into the records of an imported
// document (rows of measures of events) and writes them as a document of our
// own. Each part is read once per staff; voices are laid end to end in a
// measure, the k-th voice's stretch going to the part's k-th voice row.
//
// The foreign file is parsed with pugixml, which loads no external entity or
// DTD and builds its tree without recursion; the walk below only descends
// the fixed levels of the form. Work is bounded by the file size and caps on
// the events and cells built.
//
// score_xml_importer.cpp reads the file, the part list and the measures;
// score_xml_note_reader.cpp the notes; score_xml_writer.cpp writes the document.
// One importer per import, on one thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/musicxml/import_part_lookup.h"
#include "formats/musicxml/import_status.h"
#include "formats/musicxml/imported_part.h"
#include "formats/musicxml/measure_attributes.h"
#include "formats/musicxml/xml_import_builder.h"
#include "foundation/text.h"

namespace pugi {
class xml_node;
}

namespace vexnor {

class CommonUtil;
class GraphicsHub;

class ScoreXmlImporter {
 public:
  // Larger files are refused unread.
  static constexpr std::int64_t kMostFileBytes = 100 * 1024 * 1024;
  // Caps far above real scores, so that a hostile file cannot make the
  // import build without end.
  static constexpr std::int64_t kMostEvents = 2'000'000;
  static constexpr std::int64_t kMostMeasureRecords = 4'000'000;
  // Pieces one note is cut into at most.
  static constexpr int kMostPiecesPerNote = 64;
  // Verse slots run from 0 to this, exclusive.
  static constexpr int kVerseSlots = 100;
  // Staves of one part read at most: each staff is one walk over the part.
  static constexpr int kMostStaves = 16;

  ScoreXmlImporter(GraphicsHub& hub, CommonUtil& state);
  ~ScoreXmlImporter();

  // Reads and converts the file. A refused file leaves the builder empty.
  ImportResult importFile(TextView path);
  // The same for the file's bytes.
  ImportResult importBytes(std::string_view bytes);
  // Lays the rows' measures out as bars.
  void buildElementGroups() { builder.buildElementGroups(); }
  // The imported document in our own document form.
  Text documentText() const;
  // The same as UTF-8 bytes, as a file holds it, made a bar at a time: the whole
  // document is never held as program text.
  std::string documentUtf8Text() const;
  // Writes documentText to the staging file (replaced whole, or left as it
  // was on failure).
  ImportResult writeText(TextView path) const;

  XmlImportBuilder builder;
  ImportPartLookup lookup;

  // Internal to the importer's sources (score_xml_measure_state.h): a note
  // element or the rest of a move, a mark item, one measure's reading state.
  struct NoteSource;
  struct MarkItem;
  struct MeasureState;

 private:
  // The document text up to the bars: the root's start tag, the blocks and the rows.
  Text headText() const;
  ImportResult convert(const pugi::xml_node& root);
  void readPartList(const pugi::xml_node& partList);
  void readPartElement(const pugi::xml_node& part);
  std::unique_ptr<ImportedPart> readPart(const pugi::xml_node& part, int staff);
  // Finishes the staff and hands its rows to the builder.
  void addRows(ImportedPart& staff);
  static bool holdsNotes(const ImportedPart& staff);
  // One note element of the measure, on whichever staff it stands.
  ImportedEvent* readNoteElement(ImportedPart& part, const pugi::xml_node& note, ImportedEvent* previous,
                                 int staff, std::vector<MarkItem>& pending);
  // Fills the staff being read up to the time with a rest, or starts its
  // next stretch when the time lies before what it holds.
  ImportedEvent* catchUp(ImportedPart& part, std::int64_t time, ImportedEvent* previous);
  void readAttributes(const pugi::xml_node& block, MeasureRecord& first);
  // A later attribute block of the measure: only a new divisions count.
  void readDivisions(const pugi::xml_node& block);
  void readBarline(const pugi::xml_node& barline, MeasureRecord& first) const;
  void readDirection(const pugi::xml_node& direction, std::vector<MarkItem>& pending) const;
  void nameRows();

  // ---- score_xml_note_reader.cpp ----
  ImportedEvent* readNote(ImportedPart& part, const NoteSource& source, ImportedEvent* previous,
                          const std::vector<MarkItem>& pending);
  void addMarks(ImportedRow& row, ImportedEvent& event, const pugi::xml_node& note,
                const std::vector<MarkItem>& pending);
  void addMark(ImportedRow& row, ImportedEvent& event, const MarkItem& item);
  void addSpans(ImportedRow& row, ImportedEvent& event, const pugi::xml_node& note, bool grace, int actual,
                int normal);
  ImportedEvent* makeEvent(MeasureRecord& record, const ImportedEvent::Timing& timing, TextView text,
                           int accidental, int octave);
  bool withinBudget() const { return eventCount_ < kMostEvents && measureRecords_ < kMostMeasureRecords; }

  GraphicsHub& hub_;
  CommonUtil& state_;
  MeasureAttributes attributes_;
  std::unique_ptr<MeasureState> measure_;
  // The spanning mark open from directions (5 or 6), 0 for none.
  int openMarkKind_ = 0;
  std::int64_t eventCount_ = 0;
  std::int64_t measureRecords_ = 0;
  bool overBudget_ = false;
  // The highest staff number the current part names, and the notes that
  // found no row: past the fourth voice of a staff or past kMostStaves.
  int partStaves_ = 1;
  std::int64_t notesLeftOut_ = 0;
  // Staves of nothing but rests, kept for a score that has nothing else.
  std::vector<std::unique_ptr<ImportedPart>> restStaves_;
  // Where each note of the current part stands, in the part's order, as
  // staff 1's walk read it; the next note's place in it.
  struct NoteFacts;
  std::vector<NoteFacts> noteFacts_;
  std::size_t noteIndex_ = 0;
};

}  // namespace vexnor
