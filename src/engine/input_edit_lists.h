// What one input edit has touched: the objects it recorded (index and text
// from before the change, in the history's slot form), the cells it applied
// to and the bars to lay out at its end. Every object is recorded and changed
// at most once however many selected entries lead to it.
#pragma once

#include <vector>

#include "engine/edit_record.h"
#include "foundation/text.h"

namespace vexnor {

class ElementBuilder;
class ElementOps;
class ElementReader;

class InputEditLists {
 public:
  // Without recording the lists still keep objects from being changed twice,
  // but no saved text is kept.
  explicit InputEditLists(bool record) : record_(record) {}

  // Whether one whole item of a slot list is the index.
  static bool holds(TextView list, int index);

  bool recording() const { return record_; }
  const EditSlots& slots() const { return slots_; }

  // Records the bar (when recording and not yet recorded) before it changes,
  // and marks it for the layout at the end.
  void addBar(int index, const ElementReader& root);
  // Marks the bar for the layout at the end only.
  void touchBar(int index);
  const std::vector<int>& touchedBars() const { return touched_; }
  // Records every bar not yet recorded (a row edit reaches all of them).
  void addAllBars(const ElementReader& root);
  // Records (without marking for the layout) every bar from the index to the
  // end not yet recorded.
  void addBarsFrom(int first, const ElementReader& root);
  // The saved text of a recorded bar; empty when the bar is not recorded.
  Text savedBarText(int index) const;

  // True the first time: the text block is listed (with its text when recording).
  bool addBlock(int index, TextView blockText);
  // The line-index entry, likewise; the index counts in the whole table.
  bool addEntry(int index, TextView entryText);
  // An entry the edit itself added to the table (its whole-table index), to be
  // removed again by the undo; listed in the history's slot form.
  void addCreatedEntry(int index);
  const Text& createdEntries() const { return createdEntries_; }
  // The cell (bar x 1000 + row), listed without a text: its bar holds it.
  bool addCell(int bar, int row);
  // The bar's own properties, applied once per edit.
  bool addBarInput(int bar);

  // The row-index list in the row list's own form (for ElementBuilder).
  const Text& rowList() const { return rowList_; }
  // Lists the rows the row list adds for row r (its group, or itself);
  // records their texts when recording. False when every one was listed.
  bool addRows(int row, const ElementBuilder& rows);

 private:
  void recordBar(int index, const ElementOps& bar);

  bool record_;
  EditSlots slots_;
  Text rowList_;
  Text cellKeys_;
  Text barInputs_;
  Text createdEntries_;
  std::vector<int> touched_;
};

}  // namespace vexnor
