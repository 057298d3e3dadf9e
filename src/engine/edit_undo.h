// The undo action of one record: reads its saved texts back into the model
// and removes what its edit inserted or re-creates what it deleted. Index
// items are walked from the last to the first; recorders list deleted objects
// from the highest index down and inserted ones from the lowest up, so each
// object comes back at (or leaves from) its recorded index.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class ElementBuilder;
class ElementReader;
class IndexTable;
class TextBlockList;
struct EditRecord;
struct EditSlots;

class EditUndo {
 public:
  EditUndo(ElementReader& root, ElementBuilder& rows, TextBlockList& blocks, IndexTable& index)
      : root_(root), rows_(rows), blocks_(blocks), index_(index) {}

  // The model part of the undo; the selection is the caller's.
  void apply(const EditRecord& record);

 private:
  void restoreAll(const EditRecord& record);
  void restoreBars(const EditSlots& slots);
  // Reads the saved text into the bar at the index; nothing outside the bar
  // list or for a text too short to hold a bar.
  void restoreBar(int index, TextView text);
  void removeInsertedBars(const EditRecord& record);
  void recreateDeletedBars(const EditRecord& record);
  void removeInsertedRows(const EditRecord& record);
  void recreateDeletedRows(const EditRecord& record);
  void recreateDeletedBlocks(const EditRecord& record);
  void removeInsertedBlocks(const EditRecord& record);
  void redistributeRowTexts(const EditRecord& record);
  void removeInsertedEntries(const EditRecord& record);

  ElementReader& root_;
  ElementBuilder& rows_;
  TextBlockList& blocks_;
  IndexTable& index_;
};

}  // namespace vexnor
