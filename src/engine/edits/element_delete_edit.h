// Deleting what the selection addresses inside bars: events, parts, sub-list
// items, bar group elements and glyph marks, span shapes and the bar's break
// code. Events and parts are only marked while the selection is walked, so
// that the indexes of later entries stay valid; one sweep at the end takes
// them out. Everything else changes at once.
#pragma once

#include <set>

#include "engine/edits/changed_bars.h"
#include "engine/selection_path.h"
#include "foundation/text.h"

namespace vexnor {

class ElementOps;
class ElementPainter;
class ElementRecord;
class ItemRecord;
class LayoutNode;
class ScoreEngine;
class PositionRecord;
struct ScoreDocument;

class ElementDeleteEdit {
 public:
  ElementDeleteEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // The mode says where the caret stands (0 on the element, 1 before the
  // event, 2 after it, 3 before the part; several selected entries always
  // delete as 0); the forward key deletes on the far side, any other key on
  // the near side. The caller holds the model lock.
  void run(int mode, TextView key);

 private:
  // What the walk has marked and the span of bars it touched.
  struct Marks {
    std::set<const LayoutNode*> events;
    std::set<const ElementPainter*> parts;
    int lowestBar = -1;
    int highestBar = -1;
    void noteBar(int bar);
  };

  void deleteEntry(int entryIndex);
  // The entry's position with the caret's step back applied; its caret.
  int caretPosition(PositionRecord& q) const;
  // The forward key deletes what lies after the caret.
  void stepForward(PositionRecord& q, int caret);
  void deleteShape(int shapeIndex);
  // Elements of the bar's opening and closing groups; false for other rows.
  bool deleteGroupElement(const PositionRecord& q, ElementOps& ops);
  void deleteLink(const PositionRecord& q);
  void deletePart(PositionRecord& q, ElementOps* ops, ElementRecord* cell, const ItemRecord* item, int caret);
  void deleteMainPart(PositionRecord& q, ElementOps& ops, const ElementRecord& cell, LayoutNode& node,
                      ElementPainter& part, const ItemRecord& item, int caret);
  void deleteEvent(PositionRecord& q, ElementOps* ops, ElementRecord* cell, const ItemRecord* item,
                   int caret);
  // A lone text-row token re-flows its row, recorded as a row-text change.
  void reflowRowText(PositionRecord& q);
  void markEvent(const LayoutNode& event, int bar);
  void markPart(const ElementPainter& part, int bar);
  // Glyph marks live in the rows that open and close them.
  void listRow(int row);
  // Takes the marked events and parts out, from the last back so that
  // indexes hold.
  void sweep();
  void record();
  // The caret's position after the deletion.
  void selectCaret();

  ScoreEngine& engine_;
  ScoreDocument& doc_;
  int mode_ = 0;
  bool forward_ = false;
  ChangedBars bars_;
  Text rowIndices_;
  Text rowTexts_;
  std::set<int> rowsListed_;
  Marks marks_;
  // False once a row re-flow recorded the edit itself.
  bool record_ = true;
  SelectionPath path_ = unsetSelectionPath();
};

}  // namespace vexnor
