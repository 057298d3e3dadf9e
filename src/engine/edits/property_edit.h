// Property edits: the key names a structural edit of the score: rows beside
// the anchor's group, row groups, bars, text blocks, the row texts and events
// entered as lists, rhythms, characters or input records. One run is one
// undo, however many records its edit makes. ScoreEngine::applyProperty runs
// it under the model lock.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class ScoreEngine;
struct ScoreDocument;

class PropertyEdit {
 public:
  PropertyEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // The key (already unwrapped from the property marker) and its value.
  void run(TextView key, TextView value);

 private:
  // Reads the insert-element fields; false, with nothing changed, for a
  // value short of fields or a decimal field that does not read.
  bool insertElementFromValue(TextView value);
  void insertRowAtAnchor(TextView modeText);
  // The new row's attribute text for a before/after mode; position and
  // source become where it goes and which row's cells it copies (copyCells).
  Text besideRowText(int mode, int row, int& position, int& source, bool& copyCells) const;
  // Inserts the row, recorded, with a cell in every bar (copied from the
  // source row's when copyCells), and selects it.
  void insertRecordedRow(int bar, int position, int source, bool copyCells, TextView text);
  // Takes the row out with its cell in every bar, recorded as deleted.
  void deleteRowRecorded(int row);
  void insertRowGroupAtAnchor(TextView style);
  void insertTextBlock(TextView value);

  ScoreEngine& engine_;
  ScoreDocument& doc_;
};

}  // namespace vexnor
