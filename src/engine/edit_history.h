// The undo records of the open score, oldest first, no redo. An edit records
// the objects it is about to change (their indexes and texts from before the
// change) with the selection; undo reads those texts back, removes what the
// edit inserted or re-creates what it deleted, and puts the selection back.
// Records made while a group is open are undone together.
//
// The history keeps at most kCapacity groups and, beyond its newest group, no
// more than its byte limit: whole groups go, oldest first, so one undo always
// takes back the whole of an edit however many records it made. The saved
// texts are kept in a HistoryTextStore, which holds each repeated line once.
//
// Not locked itself: every caller holds the engine's model lock, across the
// model edit that goes with a record and across a whole undo.
#pragma once

#include <cstddef>
#include <deque>

#include "engine/edit_record.h"
#include "engine/history_text_store.h"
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
  // Undo steps kept, each a whole group.
  static constexpr int kCapacity = 50;
  static constexpr std::size_t kDefaultByteLimit = std::size_t{64} << 20;
  // Group modes: every record is its own group; the next record opens a
  // group; records join the open group.
  static constexpr int kOwnGroups = 0;
  static constexpr int kOpenGroup = 1;
  static constexpr int kJoinGroup = 2;

  EditHistory() = default;
  EditHistory(const EditHistory&) = delete;
  EditHistory& operator=(const EditHistory&) = delete;

  // Appends a record of the slots and the selection as it is now; the oldest
  // groups go while there are more than kCapacity or the history holds more
  // than its byte limit, never the newest group.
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
  void clear();

  // Use EditGroupScope rather than setting the mode by hand, so that an
  // edit that fails half-way cannot leave the group open.
  void setGroupMode(int mode) { groupMode_ = mode; }
  int groupMode() const { return groupMode_; }
  // Records and groups held.
  int size() const { return static_cast<int>(records_.size()); }
  int groupCount() const { return groups_; }
  // The record at the index (0 the oldest) as it was made; an empty record
  // outside the list.
  EditRecord recordAt(int index) const;
  EditRecord newestRecord() const { return recordAt(size() - 1); }

  // What the records take, saved texts counted once however many hold them.
  std::size_t bytes() const { return texts_.bytes() + ownBytes_; }
  std::size_t byteLimit() const { return byteLimit_; }
  // A lower limit drops old groups at once.
  void setByteLimit(std::size_t limit);

 private:
  // A record as held: the index slots and the selection as they are, the
  // saved texts in the store.
  struct Kept {
    EditKind kind = EditKind::kNone;
    Text barIndices;
    Text rowIndices;
    Text blockIndices;
    Text entryIndices;
    HistoryTextStore::Kept barTexts;
    HistoryTextStore::Kept rowTexts;
    HistoryTextStore::Kept blockTexts;
    HistoryTextStore::Kept entryTexts;
    Text selectionText;
    Text shiftList;
    bool opensGroup = true;
    // What the record takes beside the stored pieces.
    std::size_t ownBytes = 0;
  };
  void append(EditRecord record);
  EditRecord rebuild(const Kept& kept) const;
  // Gives back what a record leaving the list holds.
  void forget(const Kept& kept);
  void dropOldest();
  // Drops the oldest groups while over a bound, keeping the newest.
  void trim();

  int groupMode_ = kOwnGroups;
  std::deque<Kept> records_;
  HistoryTextStore texts_;
  int groups_ = 0;
  std::size_t ownBytes_ = 0;
  std::size_t byteLimit_ = kDefaultByteLimit;
};

}  // namespace vexnor
