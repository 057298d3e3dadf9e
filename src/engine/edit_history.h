// The undo records of the open score: at most kCapacity, oldest first, no
// redo. An edit records the objects it is about to change (their indexes and
// texts from before the change) with the selection; undo reads those texts
// back, removes what the edit inserted or re-creates what it deleted, and puts
// the selection back. Records made while a group is open are undone together.
//
// Not locked itself: every caller holds the engine's model lock, across the
// model edit that goes with a record and across a whole undo.
#pragma once

#include <deque>

#include "engine/edit_record.h"
#include "foundation/text.h"
#include "model/bar_edit_recorder.h"

namespace vexnor {

class ElementBuilder;
class ElementReader;
class IndexTable;
class SelectionList;
class TextBlockList;

class EditHistory final : public BarEditRecorder {
 public:
  static constexpr int kCapacity = 50;
  // Group modes: every record is its own group; the next record opens a
  // group; records join the open group.
  static constexpr int kOwnGroups = 0;
  static constexpr int kOpenGroup = 1;
  static constexpr int kJoinGroup = 2;

  EditHistory() = default;
  EditHistory(const EditHistory&) = delete;
  EditHistory& operator=(const EditHistory&) = delete;

  // Appends a record of the slots and the selection as it is now; the oldest
  // record goes when there are more than kCapacity.
  void record(EditKind kind, EditSlots slots, const SelectionList& selection);
  // The bar pair alone; nothing without bar indexes.
  void recordBars(TextView barIndices, EditKind kind, TextView barTexts, const SelectionList& selection);
  // The block pair alone; nothing without block indexes.
  void recordTextBlocks(EditKind kind, TextView blockIndices, TextView blockTexts,
                        const SelectionList& selection);
  // Every bar of the root (indexes and texts) with the row and block pairs;
  // nothing without row indexes. Rows inserted record this way, since undoing
  // them takes a cell out of every bar.
  void recordWithAllBars(EditKind kind, const ElementReader& root, TextView rowIndices, TextView rowTexts,
                         TextView blockIndices, TextView blockTexts, const SelectionList& selection);
  // The shift-group list's text from before it changes.
  void recordShiftList(TextView list, const SelectionList& selection);
  // A paste reports the bar it changes: recorded as a bar changed in place.
  void recordBarChange(const SelectionList& selection, int barIndex, TextView barText) override;

  // Undoes the newest group; nothing when the history is empty. A recorded
  // shift-group list is put back into shiftList.
  void undo(ElementReader& root, ElementBuilder& rows, SelectionList& selection, TextBlockList& blocks,
            IndexTable& index, Text* shiftList = nullptr);
  void clear() { records_.clear(); }

  // Use EditGroupScope rather than setting the mode by hand, so that an
  // edit that fails half-way cannot leave the group open.
  void setGroupMode(int mode) { groupMode_ = mode; }
  int groupMode() const { return groupMode_; }
  int size() const { return static_cast<int>(records_.size()); }
  const std::deque<EditRecord>& records() const { return records_; }

 private:
  int groupMode_ = kOwnGroups;
  std::deque<EditRecord> records_;
};

}  // namespace vexnor
