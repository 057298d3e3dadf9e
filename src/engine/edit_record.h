// One recorded edit: what kind of change it made and, for every bar, row,
// text block and index entry it touched, the object's index and its complete
// text from before the change, with the selection of that moment. Plain texts
// only, so a record stays valid however the model changes afterwards.
#pragma once

#include "foundation/text.h"

namespace vexnor {

// What an edit did; its undo action follows from it.
enum class EditKind : int {
  kNone = 0,
  kBarsInserted = 1,
  kBarsChanged = 3,
  kBarsDeleted = 5,
  kRowsInserted = 7,
  kRowsDeleted = 11,
  kBlocksInserted = 13,
  kBlocksChanged = 15,
  kBlocksDeleted = 17,
  kInputEdit = 19,
  kRowTextChanged = 21,
  // Added line-index entries (entry indices, lowest first); undo removes them.
  kEntriesInserted = 23,
  // The document's shift-group list changed; undo puts its text back.
  kShiftListChanged = 25,
};

// The four index lists of a record and their saved texts: item k of a text
// slot belongs to item k of its index slot. Each item is followed by the
// history's item separator; a slot that an edit does not use stays empty.
struct EditSlots {
  Text barIndices;
  Text barTexts;
  Text rowIndices;
  Text rowTexts;
  Text blockIndices;
  Text blockTexts;
  Text entryIndices;
  Text entryTexts;

  // Appends one item to a slot.
  static void addItem(Text& slot, TextView item);
  static void addIndex(Text& slot, int index);
};

struct EditRecord {
  EditKind kind = EditKind::kNone;
  EditSlots slots;
  Text selectionText;
  // kShiftListChanged: the list's text from before.
  Text shiftList;
  // The oldest record of its undo group.
  bool opensGroup = true;
};

}  // namespace vexnor
