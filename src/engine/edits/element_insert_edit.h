// Element insertion: one element description (class 0-10: a part's text, an
// event, a part, a sub-list item, a zero-duration event) applied at every
// selected position, every touched bar recorded once before the change as
// one bars-changed record and laid out.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "engine/edits/changed_bars.h"
#include "engine/selection_path.h"
#include "foundation/text.h"

namespace vexnor {

class ElementOps;
class ElementRecord;
class ItemRecord;
class LayoutNode;
class ScoreEngine;
struct ScoreDocument;

class ElementInsertEdit {
 public:
  ElementInsertEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // Short font texts take the anchor row's. A note that fills its bar moves
  // the selection on, appending a bar in the same undo group; one position
  // is left selected. The caller holds the model lock.
  void run(int elementClass, int valueCode, int partValue, int dots, int extraValue, TextView text, int kind,
           TextView fontName, TextView fontSize, TextView extraAttributes);
  // Adds an event of the row type's event kind (9 for -3, 4 for -2, 6 for
  // the others) to the bar's cell of the row; none when the cell has no room.
  LayoutNode* addTypedEvent(int rowType, TextView defaultPartText, TextView text, int zeroDuration, int dots,
                            int valueCode, int event, int row, int bar);

 private:
  // One selected position in a row's cell.
  struct Place {
    SelectionPath path;
    const ItemRecord& item;
    ElementOps& ops;
    ElementRecord& cell;
    // None when the path addresses no event of the cell.
    LayoutNode* event;
  };

  // The font, size and default part text from the arguments and the anchor row.
  void completeFont(TextView fontName, TextView fontSize, TextView extraAttributes);
  void applyAt(const SelectionPath& path);
  // A text element appended to the bar's opening or closing group.
  void addGroupElement(const SelectionPath& path);
  // The class after the changes the kind and an empty cell make.
  int classAt(const ElementRecord& cell, const LayoutNode* event) const;
  void addDiagram(LayoutNode* event);
  // Halves the anchor's event and adds the other half after the position's event.
  void splitAnchorEvent(const Place& place);
  void applyClass(int cls, const Place& place);
  void setPartText(const Place& place);
  void addEvent(int cls, const Place& place);
  void addPart(int cls, const Place& place);
  void addZeroDurationEvent(int cls, const Place& place);
  void addSubListItem(int cls, const Place& place);
  // The record, the typed inputs, the layout and the selection left behind.
  void finish();

  ScoreEngine& engine_;
  ScoreDocument& doc_;
  int elementClass_ = 0;
  int valueCode_ = 0;
  int partValue_ = 0;
  int dots_ = 0;
  int extraValue_ = 0;
  TextView text_;
  int kind_ = 0;
  Text font_;
  Text size_;
  Text partText_;
  SelectionPath anchorPath_ = unsetSelectionPath();
  ChangedBars bars_;
  // Typed input records its own edit: it goes after the bars' record so
  // that undo reads the bars back last.
  std::vector<std::pair<SelectionPath, Text>> typedInputs_;
  std::set<int> eventsDone_;
  bool eventTried_ = false;
  bool reselect_ = true;
  SelectionPath last_ = unsetSelectionPath();
};

}  // namespace vexnor
