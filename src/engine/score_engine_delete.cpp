// Deleting what is selected (codes 69 and 70): whole bars, whole rows with
// their groups and the text blocks they own, and text blocks; the elements
// inside cells go to the element deletion. Each call is one undo.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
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

Remembered rememberAnchor(const SelectionList& selection) {
  const PositionRecord* anchor = selection.getAnchor();
  if (anchor == nullptr) return {};
  return {anchor->barIndex, anchor->rowIndex, anchor->eventIndex};
}

}  // namespace

void ScoreEngine::registerDeleteHandlers() {
  setHandler(kDeleteSelectionCode, [this](const WorkMessage& message) {
    const std::size_t cut = message.a.find(texts::kDeletionModeSeparator);
    const TextView key = TextView(message.a).substr(0, cut);
    const std::optional<int> mode = cut == Text::npos
                                        ? std::nullopt
                                        : TextHelpers::integerValue(TextView(message.a).substr(
                                              cut + TextView(texts::kDeletionModeSeparator).size()));
    deleteSelection(message.value, key, mode);
  });
  setHandler(kDeleteBackwardCode, [this](const WorkMessage& message) {
    deleteBackward(TextHelpers::integerValue(message.a));
    postCode(kRelayoutCode);
  });
}

void ScoreEngine::deleteSelection(TextView kind, TextView key, std::optional<int> mode) {
  const ModelLock::Hold hold = modelLock.hold();
  std::optional<EditGroupScope> group;
  if (history.groupMode() == EditHistory::kOwnGroups) group.emplace(history);
  if (selection.selectionKind == kRowScope) {
    deleteRows();
  } else if (selection.selectionKind == kBarScope) {
    deleteBars();
  } else {
    // Each deletion leaves a new selection: the loop reads it afresh. The
    // element deletion takes every selected element at once, so it runs once.
    bool elementsDone = false;
    for (int i = 0; i < selection.size(); ++i) {
      const Text d = selection.describeEntry(i);
      if (words::both(d, kind, texts::kSelectedRow)) {
        deleteRows();
      } else if (words::both(d, kind, texts::kSelectedBar)) {
        deleteBars();
      } else if (words::has(d, texts::kSelectedTextBlock)) {
        deleteBlocks();
      } else if (std::any_of(std::begin(texts::kElementKindWords), std::end(texts::kElementKindWords),
                             [&d](const char16_t* word) { return words::has(d, word); })) {
        if (mode && !elementsDone) deleteSelectedElements(*mode, key);
        elementsDone = true;
      }
    }
  }
  markChanged();
}

void ScoreEngine::deleteBackward(std::optional<int> mode) {
  if (!mode) return;
  const ModelLock::Hold hold = modelLock.hold();
  deleteSelectedElements(*mode, texts::kDeleteBackwardKey);
}

void ScoreEngine::deleteBars() {
  const ModelLock::Hold hold = modelLock.hold();
  if (settings.shiftGroups.size() >= texts::kShiftListSetLength) {
    const PositionRecord* anchor = selection.getAnchor();
    const int count = root.getPartCount();
    if (anchor == nullptr || anchor->barIndex < 0 || anchor->barIndex >= count || count < 2) return;
    const int start = anchor->barIndex;
    EditSlots changed;
    for (int b = start; b < count; ++b) {
      EditSlots::addIndex(changed.barIndices, b);
      EditSlots::addItem(changed.barTexts, root.getPart(b)->toPropertyText());
    }
    history.recordBars(changed.barIndices, EditKind::kBarsChanged, changed.barTexts, selection);
    const int last = count - 1;
    for (int row = 0; row < rows.itemCount(); ++row) {
      if (!isShiftedRow(row)) continue;
      const auto slot = static_cast<std::size_t>(row);
      if (row >= root.getPart(start)->cellCount() || row >= root.getPart(last)->cellCount()) continue;
      // Cells hold no reference to their bar: moving them binds them to the new one.
      std::unique_ptr<ElementRecord> emptied = std::move(root.getPart(start)->cells[slot]);
      emptied->events.clear();
      for (int b = start; b < last; ++b) {
        root.getPart(b)->cells[slot] = std::move(root.getPart(b + 1)->cells[slot]);
      }
      root.getPart(last)->cells[slot] = std::move(emptied);
    }
    for (int b = start; b <= last; ++b) root.getPart(b)->layout(rows);
    markChanged();
    return;
  }

  const Remembered at = rememberAnchor(selection);
  std::array<int, 2> range{kUnset, kUnset};
  selection.findFirstAndLast(range);
  EditSlots removed;
  if (range[0] >= 0) {
    // Highest first: undo re-creates them from the last item on, lowest first.
    for (int b = std::min(range[1], root.getPartCount() - 1); b >= range[0]; --b) {
      if (root.getPartCount() <= 1) break;
      if (selection.indexOf(b, kUnset, kUnset, kUnset, kUnset) < 0) continue;
      EditSlots::addIndex(removed.barIndices, b);
      EditSlots::addItem(removed.barTexts, root.getPart(b)->toPropertyText());
      root.removePart(b);
    }
  }
  if (!removed.barIndices.empty()) history.record(EditKind::kBarsDeleted, std::move(removed), selection);
  selection.clear();
  selectPosition(at.bar, at.row, at.event, kUnset, kUnset);
  markChanged();
}

void ScoreEngine::deleteRows() {
  const ModelLock::Hold hold = modelLock.hold();
  const Remembered at = rememberAnchor(selection);
  int ungrouped = 0;
  for (int r = 0; r < rows.itemCount(); ++r) {
    if (rows.getItem(r)->groupId == 0) ++ungrouped;
  }
  std::vector<bool> listed(static_cast<std::size_t>(rows.itemCount()), false);
  for (int r = rows.itemCount() - 1; r >= 0; --r) {
    const ItemRecord& row = *rows.getItem(r);
    if (selection.indexOf(at.bar, r, kUnset, kUnset, kUnset) < 0 || row.id <= 0) continue;
    std::int64_t key = row.id;
    bool member = false;
    if (row.kind == ItemRecord::kSubRowKind && row.groupId > 0) {
      key = row.groupId;
      member = true;
    }
    if (member && ungrouped <= 1) continue;
    for (int other = 0; other < rows.itemCount(); ++other) {
      const ItemRecord& candidate = *rows.getItem(other);
      if (candidate.groupId == key || candidate.id == key) listed[static_cast<std::size_t>(other)] = true;
    }
  }

  // The rows that go, highest first (never the last row), and their blocks.
  std::vector<int> going;
  for (int r = rows.itemCount() - 1; r >= 0; --r) {
    if (!listed[static_cast<std::size_t>(r)]) continue;
    if (rows.itemCount() - static_cast<int>(going.size()) <= 1) break;
    going.push_back(r);
  }
  if (!going.empty()) {
    Text rowIndices;
    Text rowTexts;
    std::vector<int> blocks;
    for (int r : going) {
      EditSlots::addIndex(rowIndices, r);
      EditSlots::addItem(rowTexts, rows.getItem(r)->toAttributeText());
      const int block = textBlocks.findBlockIndex(rows.getItem(r)->id);
      if (block >= 0) blocks.push_back(block);
    }
    // Highest first, as the rows: undo re-inserts each at its index, lowest first.
    std::sort(blocks.begin(), blocks.end(), std::greater<>());
    Text blockIndices;
    Text blockTexts;
    for (int block : blocks) {
      EditSlots::addIndex(blockIndices, block);
      EditSlots::addItem(blockTexts, textBlocks.at(block)->toAttributeText());
    }
    history.recordWithAllBars(EditKind::kRowsDeleted, root, rowIndices, rowTexts, blockIndices, blockTexts,
                              selection);
    for (int r : going) {
      textBlocks.removeBlock(textBlocks.findBlockIndex(rows.getItem(r)->id));
      rows.removeItem(r);
      for (int b = 0; b < root.getPartCount(); ++b) {
        ElementOps& bar = *root.getPart(b);
        if (r >= bar.cellCount()) continue;
        for (const auto& event : bar.cells[static_cast<std::size_t>(r)]->events) {
          for (const auto& part : event->parts) part->clearLinks();
        }
        bar.cells.erase(bar.cells.begin() + r);
      }
    }
    rows.renumberItems();
    for (int b = 0; b < root.getPartCount(); ++b) root.getPart(b)->layout(rows);
  }
  selection.clearEntries(true);
  selectPosition(at.bar, at.row, at.event, kUnset, kUnset);
  markChanged();
}

void ScoreEngine::deleteRowAt(int row) {
  const ModelLock::Hold hold = modelLock.hold();
  selection.clearEntries(true);
  selection.toggle(0, row, kUnset, kUnset, kUnset, kUnset, kUnset);
  deleteRows();
}

void ScoreEngine::deleteBlocks() {
  const ModelLock::Hold hold = modelLock.hold();
  std::vector<int> selected;
  for (const PositionRecord& entry : selection.entries) {
    if (entry.textBlockIndex >= 0) selected.push_back(entry.textBlockIndex);
  }
  // Highest first, so that removing one leaves the others' indices valid.
  std::sort(selected.begin(), selected.end(), std::greater<>());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());

  EditSlots removed;
  EditSlots cleared;
  EditSlots rowLabels;
  // The block selected afterwards; -1 for none.
  int toSelect = -1;
  for (int index : selected) {
    const TextBlock* block = textBlocks.at(index);
    if (block == nullptr) continue;
    toSelect = -1;
    const std::int64_t id = block->anchorId;
    if (id > 0 && numbers::remainder(id, std::int64_t{10}) == kRowOwnedDigit) {
      const int row = rows.findIndexById(id);
      if (row >= 0) {
        // Recorded, so that an undo after it finds the row as it was.
        EditSlots::addIndex(rowLabels.rowIndices, row);
        EditSlots::addItem(rowLabels.rowTexts, rows.getItem(row)->toAttributeText());
        rows.setItemValue(row, texts::kRowLabelResetText);
        clearPageLines();
      }
    } else if (!block->name.empty()) {
      EditSlots::addIndex(cleared.blockIndices, index);
      EditSlots::addItem(cleared.blockTexts, block->toAttributeText());
      applySettingsText(block->name + u"=", 0);
      toSelect = index;
    } else {
      EditSlots::addIndex(removed.blockIndices, index);
      EditSlots::addItem(removed.blockTexts, block->toAttributeText());
      textBlocks.removeBlock(index);
      if (index > 0) toSelect = index - 1;
    }
  }
  if (!rowLabels.rowIndices.empty()) history.record(EditKind::kBarsChanged, std::move(rowLabels), selection);
  // The changed blocks first: undo takes the newest record first, so the
  // deleted blocks are back before the changed ones are restored at the
  // indices they had.
  if (!cleared.blockIndices.empty()) {
    history.recordTextBlocks(EditKind::kBlocksChanged, cleared.blockIndices, cleared.blockTexts, selection);
  }
  if (!removed.blockIndices.empty()) {
    history.recordTextBlocks(EditKind::kBlocksDeleted, removed.blockIndices, removed.blockTexts, selection);
  }
  selection.clear();
  if (toSelect >= 0 && toSelect < textBlocks.size())
    selection.togglePath(kUnset, kUnset, kUnset, kUnset, toSelect);
  markChanged();
}

}  // namespace vexnor
