#include "engine/edit_history.h"

#include <utility>

#include "engine/edit_undo.h"
#include "engine/selection_text.h"
#include "model/element_ops.h"
#include "model/element_reader.h"

namespace vexnor {

void EditHistory::record(EditKind kind, EditSlots slots, const SelectionList& selection) {
  records_.push_back(
      EditRecord{kind, std::move(slots), SelectionText::write(selection), Text(), groupMode_ != kJoinGroup});
  if (groupMode_ == kOpenGroup) groupMode_ = kJoinGroup;
  // A group whose opening record goes here is undone with the next older
  // group, or to the end of the history.
  if (size() > kCapacity) records_.pop_front();
}

void EditHistory::recordBars(TextView barIndices, EditKind kind, TextView barTexts,
                             const SelectionList& selection) {
  if (barIndices.empty()) return;
  EditSlots slots;
  slots.barIndices = barIndices;
  slots.barTexts = barTexts;
  record(kind, std::move(slots), selection);
}

void EditHistory::recordTextBlocks(EditKind kind, TextView blockIndices, TextView blockTexts,
                                   const SelectionList& selection) {
  if (blockIndices.empty()) return;
  EditSlots slots;
  slots.blockIndices = blockIndices;
  slots.blockTexts = blockTexts;
  record(kind, std::move(slots), selection);
}

void EditHistory::recordWithAllBars(EditKind kind, const ElementReader& root, TextView rowIndices,
                                    TextView rowTexts, TextView blockIndices, TextView blockTexts,
                                    const SelectionList& selection) {
  if (rowIndices.empty()) return;
  EditSlots slots;
  for (int i = 0; i < root.getPartCount(); ++i) {
    EditSlots::addIndex(slots.barIndices, i);
    EditSlots::addItem(slots.barTexts, root.getPart(i)->toPropertyText());
  }
  slots.rowIndices = rowIndices;
  slots.rowTexts = rowTexts;
  slots.blockIndices = blockIndices;
  slots.blockTexts = blockTexts;
  record(kind, std::move(slots), selection);
}

void EditHistory::recordBarChange(const SelectionList& selection, int barIndex, TextView barText) {
  EditSlots slots;
  EditSlots::addIndex(slots.barIndices, barIndex);
  EditSlots::addItem(slots.barTexts, barText);
  record(EditKind::kBarsChanged, std::move(slots), selection);
}

void EditHistory::recordShiftList(TextView list, const SelectionList& selection) {
  record(EditKind::kShiftListChanged, EditSlots{}, selection);
  records_.back().shiftList = Text(list);
}

void EditHistory::undo(ElementReader& root, ElementBuilder& rows, SelectionList& selection,
                       TextBlockList& blocks, IndexTable& index, Text* shiftList) {
  EditUndo action(root, rows, blocks, index);
  while (!records_.empty()) {
    const EditRecord newest = std::move(records_.back());
    records_.pop_back();
    action.apply(newest);
    if (newest.kind == EditKind::kShiftListChanged && shiftList != nullptr) *shiftList = newest.shiftList;
    SelectionText::restore(newest.selectionText, selection);
    if (newest.opensGroup) break;
  }
}

}  // namespace vexnor
