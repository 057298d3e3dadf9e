// The deletion of bars, rows and text blocks: each run is one undo, its
// records made before the model changes so that undo finds what went.
#include "engine/edits/selection_delete_edit.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/score_document.h"
#include "engine/score_engine.h"
#include "engine/selector_words.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

// Sends a deletion, by the selection's scope or else by the description of each selected entry, to
// the bar, row and text block deletions here or to the engine's element deletion. The deletions
// here copy the saved text of what they touch into history slots before touching it, and after a
// removal they set the selection anew. Removals work from the highest index down, so that taking
// one item out leaves the indices still waiting valid. With a shift-group list set, deleting bars
// moves cells between bars instead and the number of bars stays the same.
constexpr int kUnset = PositionRecord::kUnset;
constexpr int kRowScope = 1;
constexpr int kBarScope = 2;
// The kind of a row-owned block's id: its last decimal digit.
constexpr std::int64_t kRowOwnedDigit = 1;

namespace words = selector_words;

struct Remembered {
  int bar = kUnset;
  int row = kUnset;
  int event = kUnset;
};

// Copies the indices out, since the deletions clear the selection that the anchor pointer leads
// into. Without an anchor all three fields stay kUnset, and the later selectPosition gets a path
// with nothing set.
Remembered rememberAnchor(const SelectionList& selection) {
  const PositionRecord* anchor = selection.getAnchor();
  if (anchor == nullptr) return {};
  return {anchor->barIndex, anchor->rowIndex, anchor->eventIndex};
}

}  // namespace

void SelectionDeleteEdit::run(TextView kind, TextView key, std::optional<int> mode) {
  std::optional<EditGroupScope> group;
  // Held in the optional, the group stays open until run returns, so a mixed selection that leaves
  // several records is still undone in one step. In other group modes none is opened here.
  if (doc_.history.groupMode() == EditHistory::kOwnGroups) group.emplace(doc_.history);
  // A row or bar scope decides alone: kind, key and mode are not looked at in these two branches.
  if (doc_.selection.selectionKind == kRowScope) {
    deleteRows();
  } else if (doc_.selection.selectionKind == kBarScope) {
    deleteBars();
  } else {
    // Each deletion leaves a new selection: the loop reads it afresh. The
    // element deletion takes every selected element at once, so it runs once.
    bool elementsDone = false;
    for (int i = 0; i < doc_.selection.size(); ++i) {
      const Text d = doc_.selection.describeEntry(i);
      // For rows and bars the caller's kind must name them too, not just the entry. Text blocks
      // and elements are judged by the entry's description alone.
      if (words::both(d, kind, texts::kSelectedRow)) {
        deleteRows();
      } else if (words::both(d, kind, texts::kSelectedBar)) {
        deleteBars();
      } else if (words::has(d, texts::kSelectedTextBlock)) {
        deleteBlocks();
      } else if (std::any_of(std::begin(texts::kElementKindWords), std::end(texts::kElementKindWords),
                             [&d](const char16_t* word) { return words::has(d, word); })) {
        // Without a mode, selected elements are passed over and stay in the score.
        if (mode && !elementsDone) engine_.deleteSelectedElements(*mode, key);
        elementsDone = true;
      }
    }
  }
  engine_.markChanged();
}

void SelectionDeleteEdit::deleteBars() {
  // A shift-group list of five or more characters counts as set. The bars then stay, and the cells
  // of the listed groups move instead.
  if (doc_.settings.shiftGroups.size() >= texts::kShiftListSetLength) {
    shiftBarsBack();
    return;
  }

  const Remembered at = rememberAnchor(doc_.selection);
  std::array<int, 2> range{kUnset, kUnset};
  doc_.selection.findFirstAndLast(range);
  EditSlots removed;
  // The upper end is capped at the last existing bar. A range that was never found starts below 0
  // and removes nothing.
  if (range[0] >= 0) {
    // Highest first: undo re-creates them from the last item on, lowest first.
    for (int b = std::min(range[1], doc_.root.getPartCount() - 1); b >= range[0]; --b) {
      // The score keeps at least one bar: with four bars, all selected, bars 3, 2 and 1 go and bar
      // 0 stays.
      if (doc_.root.getPartCount() <= 1) break;
      // The range gives just the two ends, so unselected bars between them are skipped: with bars
      // 1 and 4 selected, 4 goes, 3 and 2 stay, then 1 goes.
      if (doc_.selection.indexOf(b, kUnset, kUnset, kUnset, kUnset) < 0) continue;
      EditSlots::addIndex(removed.barIndices, b);
      EditSlots::addItem(removed.barTexts, doc_.root.getPart(b)->toPropertyText());
      doc_.root.removePart(b);
    }
  }
  // Recorded before the selection is cleared, so that the record gets the selection the user
  // deleted from. Nothing removed leaves no record.
  if (!removed.barIndices.empty())
    doc_.history.record(EditKind::kBarsDeleted, std::move(removed), doc_.selection);
  doc_.selection.clear();
  engine_.selectPosition(at.bar, at.row, at.event, kUnset, kUnset);
  engine_.markChanged();
}

void SelectionDeleteEdit::deleteRows() {
  const Remembered at = rememberAnchor(doc_.selection);
  const std::vector<int> going = rowsGoing(at.bar);
  if (!going.empty()) removeRows(going);
  doc_.selection.clearEntries(true);
  engine_.selectPosition(at.bar, at.row, at.event, kUnset, kUnset);
  engine_.markChanged();
}

std::vector<int> SelectionDeleteEdit::rowsGoing(int anchorBar) const {
  int ungrouped = 0;
  // Counts the rows with groupId 0, which belong to no other row's group. The count decides below
  // whether a member row may take its group along.
  for (int r = 0; r < doc_.rows.itemCount(); ++r) {
    if (doc_.rows.getItem(r)->groupId == 0) ++ungrouped;
  }
  std::vector<bool> listed(static_cast<std::size_t>(doc_.rows.itemCount()), false);
  for (int r = doc_.rows.itemCount() - 1; r >= 0; --r) {
    const ItemRecord& row = *doc_.rows.getItem(r);
    if (doc_.selection.indexOf(anchorBar, r, kUnset, kUnset, kUnset) < 0 || row.id <= 0) continue;
    std::int64_t key = row.id;
    bool member = false;
    // A member row stands for its whole group, so the search key becomes the group's id. Any other
    // row searches by its own id, which also finds the members attached to it.
    if (row.kind == ItemRecord::kSubRowKind && row.groupId > 0) {
      key = row.groupId;
      member = true;
    }
    // With one ungrouped row or fewer, a selected member row deletes nothing. A selected head is
    // not stopped here; the last-row check below limits it.
    if (member && ungrouped <= 1) continue;
    // Marks the head and its members together: for key 21, the row with id 21 and each row with
    // groupId 21. Marking a row twice is harmless, so several selected rows of one group list it
    // once.
    for (int other = 0; other < doc_.rows.itemCount(); ++other) {
      const ItemRecord& candidate = *doc_.rows.getItem(other);
      if (candidate.groupId == key || candidate.id == key) listed[static_cast<std::size_t>(other)] = true;
    }
  }

  // The rows that go, highest first (never the last row).
  std::vector<int> going;
  for (int r = doc_.rows.itemCount() - 1; r >= 0; --r) {
    if (!listed[static_cast<std::size_t>(r)]) continue;
    // With three rows, all listed, 2 and 1 are taken; then 3 - 2 leaves one row, and row 0 stays.
    if (doc_.rows.itemCount() - static_cast<int>(going.size()) <= 1) break;
    going.push_back(r);
  }
  return going;
}

void SelectionDeleteEdit::removeRows(const std::vector<int>& going) {
  Text rowIndices;
  Text rowTexts;
  std::vector<int> blocks;
  for (int r : going) {
    EditSlots::addIndex(rowIndices, r);
    EditSlots::addItem(rowTexts, doc_.rows.getItem(r)->toAttributeText());
    // Looked up by the row's id while no row or block has moved yet, so the recorded indices are
    // those from before the deletion.
    const int block = doc_.textBlocks.findBlockIndex(doc_.rows.getItem(r)->id);
    if (block >= 0) blocks.push_back(block);
  }
  // Highest first, as the rows: undo re-inserts each at its index, lowest first.
  std::sort(blocks.begin(), blocks.end(), std::greater<>());
  Text blockIndices;
  Text blockTexts;
  for (int block : blocks) {
    EditSlots::addIndex(blockIndices, block);
    EditSlots::addItem(blockTexts, doc_.textBlocks.at(block)->toAttributeText());
  }
  // Must come before the loop below: it takes the text of every bar with the cells of these rows
  // still in place.
  doc_.history.recordWithAllBars(EditKind::kRowsDeleted, doc_.root, rowIndices, rowTexts, blockIndices,
                                 blockTexts, doc_.selection);
  for (int r : going) {
    // The block goes before its row because the row's id is needed to find it. It is looked up
    // again, as earlier removals may have moved it from the recorded index.
    doc_.textBlocks.removeBlock(doc_.textBlocks.findBlockIndex(doc_.rows.getItem(r)->id));
    doc_.rows.removeItem(r);
    for (int b = 0; b < doc_.root.getPartCount(); ++b) {
      ElementOps& bar = *doc_.root.getPart(b);
      // A bar may hold fewer cells than there are rows; it has nothing to erase for this one.
      if (r >= bar.cellCount()) continue;
      for (const auto& event : bar.cells[static_cast<std::size_t>(r)]->events) {
        // The links are cleared while the parts still exist: erasing the cell destroys its events
        // and parts.
        for (const auto& part : event->parts) part->clearLinks();
      }
      bar.cells.erase(bar.cells.begin() + r);
    }
  }
  // Renumbering and layout wait until every row is out, so that the bars are laid out once,
  // against the final row list.
  doc_.rows.renumberItems();
  for (int b = 0; b < doc_.root.getPartCount(); ++b) doc_.root.getPart(b)->layout(doc_.rows);
}

void SelectionDeleteEdit::deleteRowAt(int row) {
  // Cleared first, so that no other selected row goes along and the toggle adds the entry rather
  // than taking an existing one off.
  doc_.selection.clearEntries(true);
  doc_.selection.toggle(0, row, kUnset, kUnset, kUnset, kUnset, kUnset);
  deleteRows();
}

void SelectionDeleteEdit::deleteBlocks() {
  std::vector<int> selected;
  for (const PositionRecord& entry : doc_.selection.entries) {
    if (entry.textBlockIndex >= 0) selected.push_back(entry.textBlockIndex);
  }
  // Highest first, so that removing one leaves the others' indices valid.
  std::sort(selected.begin(), selected.end(), std::greater<>());
  // Several entries can name the same block. Sorting has put equal indices side by side, which
  // unique needs; a second pass over an index would hit the block that moved into its place.
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());

  EditSlots removed;
  EditSlots cleared;
  EditSlots rowLabels;
  // The block selected afterwards; -1 for none.
  int toSelect = -1;
  // Each block starts toSelect afresh, so the last one handled, the lowest index, decides:
  // removing unnamed blocks 5 and 2 gives 4, then 1.
  for (int index : selected) {
    const TextBlock* block = doc_.textBlocks.at(index);
    if (block == nullptr) continue;
    toSelect = -1;
    const std::int64_t id = block->anchorId;
    // An id ending in 1, such as 21, belongs to a row. The block is kept and the row's label
    // blanked instead; if no row has that id, nothing happens.
    if (id > 0 && numbers::remainder(id, std::int64_t{10}) == kRowOwnedDigit) {
      const int row = doc_.rows.findIndexById(id);
      if (row >= 0) {
        // Recorded, so that an undo after it finds the row as it was.
        EditSlots::addIndex(rowLabels.rowIndices, row);
        EditSlots::addItem(rowLabels.rowTexts, doc_.rows.getItem(row)->toAttributeText());
        doc_.rows.setItemValue(row, texts::kRowLabelResetText);
        engine_.clearPageLines();
      }
    } else if (!block->name.empty()) {
      EditSlots::addIndex(cleared.blockIndices, index);
      EditSlots::addItem(cleared.blockTexts, block->toAttributeText());
      // A named block shows a setting, so the setting is emptied and the block itself stays. Its
      // text was taken above, before this changes it.
      engine_.applySettingsText(block->name + u"=", 0);
      toSelect = index;
    } else {
      EditSlots::addIndex(removed.blockIndices, index);
      EditSlots::addItem(removed.blockTexts, block->toAttributeText());
      doc_.textBlocks.removeBlock(index);
      // Selects the block before the removed one; with block 0 removed, none is selected.
      if (index > 0) toSelect = index - 1;
    }
  }
  if (!rowLabels.rowIndices.empty())
    doc_.history.record(EditKind::kBarsChanged, std::move(rowLabels), doc_.selection);
  // The changed blocks first: undo takes the newest record first, so the
  // deleted blocks are back before the changed ones are restored at the
  // indices they had.
  if (!cleared.blockIndices.empty()) {
    doc_.history.recordTextBlocks(EditKind::kBlocksChanged, cleared.blockIndices, cleared.blockTexts,
                                  doc_.selection);
  }
  if (!removed.blockIndices.empty()) {
    doc_.history.recordTextBlocks(EditKind::kBlocksDeleted, removed.blockIndices, removed.blockTexts,
                                  doc_.selection);
  }
  doc_.selection.clear();
  if (toSelect >= 0 && toSelect < doc_.textBlocks.size())
    doc_.selection.togglePath(kUnset, kUnset, kUnset, kUnset, toSelect);
  engine_.markChanged();
}

void SelectionDeleteEdit::shiftBarsBack() {
  const PositionRecord* anchor = doc_.selection.getAnchor();
  const int count = doc_.root.getPartCount();
  // A shift needs a valid anchor bar and a second bar to draw cells from; otherwise nothing is
  // changed or recorded.
  if (anchor == nullptr || anchor->barIndex < 0 || anchor->barIndex >= count || count < 2) return;
  const int start = anchor->barIndex;
  EditSlots changed;
  // Each bar from the anchor's to the last gives or receives cells, so all of them are saved
  // before the first move.
  for (int b = start; b < count; ++b) {
    EditSlots::addIndex(changed.barIndices, b);
    EditSlots::addItem(changed.barTexts, doc_.root.getPart(b)->toPropertyText());
  }
  doc_.history.recordBars(changed.barIndices, EditKind::kBarsChanged, changed.barTexts, doc_.selection);
  const int last = count - 1;
  for (int row = 0; row < doc_.rows.itemCount(); ++row) {
    if (!engine_.isShiftedRow(row)) continue;
    const auto slot = static_cast<std::size_t>(row);
    // A row without a cell in the first or last bar of the run is left unshifted.
    if (row >= doc_.root.getPart(start)->cellCount() || row >= doc_.root.getPart(last)->cellCount()) continue;
    // Cells hold no reference to their bar: moving them binds them to the new one.
    std::unique_ptr<ElementRecord> emptied = std::move(doc_.root.getPart(start)->cells[slot]);
    // The first cell is emptied and reused at the end, so that the last bar keeps a cell in this
    // row.
    emptied->events.clear();
    for (int b = start; b < last; ++b) {
      // Each move leaves the next bar's slot null until the next round fills it. With bars 0 to 3
      // and the anchor in 1, cells A B C D become A C D and an empty one.
      doc_.root.getPart(b)->cells[slot] = std::move(doc_.root.getPart(b + 1)->cells[slot]);
    }
    doc_.root.getPart(last)->cells[slot] = std::move(emptied);
  }
  for (int b = start; b <= last; ++b) doc_.root.getPart(b)->layout(doc_.rows);
  engine_.markChanged();
}

}  // namespace vexnor
