// Paste of a copy text: part texts go to the selection's own paste, event
// texts bar by bar and row by row after the anchor's event. One paste is one
// undo, the bars it inserts included. ScoreEngine::insertFromText runs it
// under the model lock.
#pragma once

#include <vector>

#include "engine/selection_path.h"
#include "foundation/text.h"

namespace vexnor {

class ScoreEngine;
struct ScoreDocument;

class TextInsertEdit {
 public:
  TextInsertEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // The mode and text as ScoreEngine::insertFromText takes them.
  void run(TextView mode, TextView text);

 private:
  // Where the paste starts: the anchor's path, after the replacing
  // deletion when the mode asks for one.
  SelectionPath startPath(TextView mode);
  // Pastes the bar items from bar `bar`, row `row`; the path after the last
  // event read in.
  SelectionPath pasteBars(const std::vector<Text>& barItems, int bar, int row, int part);
  // One bar item's cells into the bar, down the shown rows from the row.
  void pasteCells(TextView barItem, int bar, int row, bool firstItem);
  // The shown rows of the bar's line, from the row on.
  std::vector<int> shownRowsFrom(int bar, int row) const;

  ScoreEngine& engine_;
  ScoreDocument& doc_;
  // The event the paste goes in after; reset by every bar it inserts.
  int event_ = 0;
  // Where the last cell and event item went.
  int lastRow_ = 0;
  int lastEvent_ = 0;
};

}  // namespace vexnor
