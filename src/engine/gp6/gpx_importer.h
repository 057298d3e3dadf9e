// Imports a Guitar Pro 6 file into the engine's score. Each track becomes a
// tablature and a notation group of four rows (one row per voice), each
// master bar a bar with its time signature, each beat an event in both rows
// of its voice.
//
// The file is read and every record checked before the score is emptied: a
// file that is refused leaves the open score as it was, and a score that
// passes builds whole. The importer builds through the engine and the model
// on the engine thread and holds the model lock while it builds. It lays no
// bar out: its caller lays every bar out once it is done (the import step
// does).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/gp6/gpx_import_status.h"
#include "formats/gp6/gpx_score_data.h"
#include "foundation/text.h"

namespace vexnor {

class ScoreEngine;
struct ScoreDocument;

class GpxImporter {
 public:
  // Empties the score for the import: the document's default settings, one
  // bar and no rows.
  using EmptyScore = std::function<void()>;

  explicit GpxImporter(ScoreEngine& engine) : engine_(engine) {}

  GpxImportStatus importFile(TextView path, const EmptyScore& emptyScore);
  // The same for the file's bytes.
  GpxImportStatus importBytes(std::span<const std::uint8_t> file, const EmptyScore& emptyScore);
  // The same for score records already read.
  GpxImportStatus importScore(const GpxScoreData& data, const EmptyScore& emptyScore);

  // The value code of a note-value name: -10 (the bar's length) for the
  // whole, -1 half, 0 quarter, 1 eighth, 2 sixteenth, 3 thirty-second, 4
  // sixty-fourth; a quarter for any other name and for none.
  static int noteValueCode(const std::optional<Text>& noteValue);

  // After an import: the names of the tracks whose notes had no string and
  // fret to read a pitch from, which therefore stay silent.
  const std::vector<Text>& silentTracks() const { return silentTracks_; }

 private:
  // Each false when the emptied score lacks what it should hold.
  bool buildRows(ScoreDocument& doc, const GpxScoreData& data);
  bool buildBars(ScoreDocument& doc, const GpxScoreData& data);
  void applyTitle(const GpxScoreInfo& header);
  void finish(ScoreDocument& doc);

  ScoreEngine& engine_;
  std::vector<Text> silentTracks_;
};

}  // namespace vexnor
