// Deleting what is selected: whole bars, whole rows with their groups and
// the text blocks they own, and text blocks; the elements inside cells go to
// the element deletion. The engine's deletion operations run it under the
// model lock, on the stack, one run each.
#pragma once

#include <optional>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class ScoreEngine;
struct ScoreDocument;

class SelectionDeleteEdit {
 public:
  SelectionDeleteEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // What the kind, key and mode say, as ScoreEngine::deleteSelection.
  void run(TextView kind, TextView key, std::optional<int> mode);
  void deleteBars();
  void deleteRows();
  void deleteBlocks();
  // Selects the row alone (bar 0) and deletes it as deleteRows does.
  void deleteRowAt(int row);

 private:
  // With a shift-group list: the listed groups' cells move one bar back.
  void shiftBarsBack();
  // The rows with an entry in the anchor's bar with the rest of their
  // groups, highest first, never the last row.
  std::vector<int> rowsGoing(int anchorBar) const;
  // Takes the rows (highest first) out, recorded with the blocks they own.
  void removeRows(const std::vector<int>& going);

  ScoreEngine& engine_;
  ScoreDocument& doc_;
};

}  // namespace vexnor
