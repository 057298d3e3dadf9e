/*
 * Keeps the undo records in order, oldest at the front, and plays them back from the end. The
 * record functions pack indices and texts into slots and pass through append, which hands the long
 * texts to a shared store, marks where a group starts, updates the totals and trims. undo takes
 * records off until it has applied one that opens a group. The group count and byte total must
 * match the held records, so a record leaves through forget, or all go at once in clear.
 */
#include "engine/edit_history.h"

#include <utility>

#include "engine/edit_undo.h"
#include "engine/selection_text.h"
#include "model/element_ops.h"
#include "model/element_reader.h"

namespace vexnor {

namespace {

std::size_t unitBytes(TextView text) { return text.size() * sizeof(char16_t); }

}  // namespace

void EditHistory::record(EditKind kind, EditSlots slots, const SelectionList& selection) {
  // The true given here is not kept: append decides from the group mode whether the record opens a
  // group.
  append(EditRecord{kind, std::move(slots), SelectionText::write(selection), Text(), true});
}

void EditHistory::append(EditRecord record) {
  Kept kept;
  kept.kind = record.kind;
  EditSlots& slots = record.slots;
  kept.barIndices = std::move(slots.barIndices);
  kept.rowIndices = std::move(slots.rowIndices);
  kept.blockIndices = std::move(slots.blockIndices);
  kept.entryIndices = std::move(slots.entryIndices);
  kept.barTexts = texts_.keep(slots.barTexts);
  kept.rowTexts = texts_.keep(slots.rowTexts);
  kept.blockTexts = texts_.keep(slots.blockTexts);
  kept.entryTexts = texts_.keep(slots.entryTexts);
  kept.selectionText = std::move(record.selectionText);
  kept.shiftList = std::move(record.shiftList);
  // A group that lost its opening record to clear() starts again here.
  kept.opensGroup = groupMode_ != kJoinGroup || records_.empty();
  // Measured on kept, since the slots' index texts were moved out above. The sum is stored so that
  // forget later subtracts exactly what was added.
  kept.ownBytes = sizeof(Kept) + unitBytes(kept.barIndices) + unitBytes(kept.rowIndices) +
                  unitBytes(kept.blockIndices) + unitBytes(kept.entryIndices) +
                  unitBytes(kept.selectionText) + unitBytes(kept.shiftList) +
                  HistoryTextStore::bytesOf(kept.barTexts) + HistoryTextStore::bytesOf(kept.rowTexts) +
                  HistoryTextStore::bytesOf(kept.blockTexts) + HistoryTextStore::bytesOf(kept.entryTexts);
  ownBytes_ += kept.ownBytes;
  if (kept.opensGroup) ++groups_;
  records_.push_back(std::move(kept));
  // Only the first record after kOpenGroup opens the group. Three records made in one group are
  // marked true, false, false and add 1 to groups_; a group without records adds nothing.
  if (groupMode_ == kOpenGroup) groupMode_ = kJoinGroup;
  trim();
}

void EditHistory::trim() {
  // The newest group stays even when it alone exceeds the byte limit, so the latest edit can still
  // be undone.
  while (groups_ > 1 && (groups_ > kCapacity || bytes() > byteLimit_)) {
    // Drops a whole group, so the front record is again one that opens a group. With marks true,
    // false, false, true, false, three records go and two stay.
    dropOldest();
    while (!records_.empty() && !records_.front().opensGroup) dropOldest();
  }
}

// Settles the totals and the text store only; the caller must still take the record out of
// records_, and must call this while the reference is valid.
void EditHistory::forget(const Kept& kept) {
  for (const HistoryTextStore::Kept* texts :
       {&kept.barTexts, &kept.rowTexts, &kept.blockTexts, &kept.entryTexts})
    texts_.release(*texts);
  ownBytes_ -= kept.ownBytes;
  if (kept.opensGroup) --groups_;
}

void EditHistory::dropOldest() {
  forget(records_.front());
  records_.pop_front();
}

// The group mode is left alone, so clearing inside an open group does not end it.
void EditHistory::clear() {
  records_.clear();
  texts_.clear();
  groups_ = 0;
  ownBytes_ = 0;
}

void EditHistory::setByteLimit(std::size_t limit) {
  byteLimit_ = limit;
  trim();
}

EditRecord EditHistory::rebuild(const Kept& kept) const {
  EditRecord record;
  record.kind = kept.kind;
  record.slots.barIndices = kept.barIndices;
  record.slots.rowIndices = kept.rowIndices;
  record.slots.blockIndices = kept.blockIndices;
  record.slots.entryIndices = kept.entryIndices;
  record.slots.barTexts = texts_.text(kept.barTexts);
  record.slots.rowTexts = texts_.text(kept.rowTexts);
  record.slots.blockTexts = texts_.text(kept.blockTexts);
  record.slots.entryTexts = texts_.text(kept.entryTexts);
  record.selectionText = kept.selectionText;
  record.shiftList = kept.shiftList;
  record.opensGroup = kept.opensGroup;
  return record;
}

EditRecord EditHistory::recordAt(int index) const {
  // An index out of range gives a default record instead of failing; index 0 is the oldest.
  if (index < 0 || index >= size()) return EditRecord{};
  return rebuild(records_[static_cast<std::size_t>(index)]);
}

void EditHistory::recordBars(TextView barIndices, EditKind kind, TextView barTexts,
                             const SelectionList& selection) {
  // Without indices nothing is recorded, so no undo step is spent on an edit that touched no bar.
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
  // The row indices alone decide: when they are empty, the bars and any blocks passed in are not
  // recorded either.
  if (rowIndices.empty()) return;
  EditSlots slots;
  // Takes each bar's text as it stands at the call, with index and text added in the same order so
  // that they pair up.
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
  append(EditRecord{EditKind::kShiftListChanged, EditSlots{}, SelectionText::write(selection), Text(list),
                    true});
}

void EditHistory::undo(ElementReader& root, ElementBuilder& rows, SelectionList& selection,
                       TextBlockList& blocks, IndexTable& index, Text* shiftList) {
  EditUndo action(root, rows, blocks, index);
  while (!records_.empty()) {
    // The texts must be rebuilt before forget releases them from the store.
    const EditRecord newest = rebuild(records_.back());
    forget(records_.back());
    records_.pop_back();
    action.apply(newest);
    // A caller that passes no shiftList still uses up the record; its list is then dropped.
    if (newest.kind == EditKind::kShiftListChanged && shiftList != nullptr) *shiftList = newest.shiftList;
    // Restored for each record, so after a group the selection is the one stored with its opening
    // record, the last to be undone.
    SelectionText::restore(newest.selectionText, selection);
    if (newest.opensGroup) break;
  }
}

}  // namespace vexnor
