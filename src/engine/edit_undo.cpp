#include "engine/edit_undo.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/edit_record.h"
#include "engine/engine_texts.h"
#include "foundation/text_helpers.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/index_table.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

// Saved texts this short hold no object.
constexpr std::size_t kShortestSavedText = 3;

// An empty slot holds no item (a plain split would give one empty item).
std::vector<Text> itemsOf(TextView slot) {
  if (slot.empty()) return {};
  return TextHelpers::split(slot, texts::kHistoryItemSeparator);
}

// Each index item from the last to the first; items that are not integers
// are passed over.
template <typename Visit>
void forEachIndex(TextView indices, Visit visit) {
  const std::vector<Text> items = itemsOf(indices);
  for (std::size_t k = items.size(); k-- > 0;) {
    if (const std::optional<int> index = TextHelpers::integerValue(items[k])) visit(*index);
  }
}

// As forEachIndex, with the text item at the same position; an index item
// without one is passed over.
template <typename Visit>
void forEachPair(TextView indices, TextView savedTexts, Visit visit) {
  const std::vector<Text> items = itemsOf(indices);
  const std::vector<Text> saved = itemsOf(savedTexts);
  for (std::size_t k = items.size(); k-- > 0;) {
    const std::optional<int> index = TextHelpers::integerValue(items[k]);
    if (index && k < saved.size()) visit(*index, TextView(saved[k]));
  }
}

}  // namespace

void EditUndo::apply(const EditRecord& record) {
  switch (record.kind) {
    case EditKind::kBarsInserted:
      removeInsertedBars(record);
      break;
    case EditKind::kBarsChanged:
    case EditKind::kBlocksChanged:
    case EditKind::kInputEdit:
      restoreAll(record);
      break;
    case EditKind::kBarsDeleted:
      recreateDeletedBars(record);
      break;
    case EditKind::kRowsInserted:
      removeInsertedRows(record);
      break;
    case EditKind::kRowsDeleted:
      recreateDeletedRows(record);
      break;
    case EditKind::kBlocksInserted:
      removeInsertedBlocks(record);
      break;
    case EditKind::kBlocksDeleted:
      recreateDeletedBlocks(record);
      break;
    case EditKind::kRowTextChanged:
      redistributeRowTexts(record);
      break;
    case EditKind::kEntriesInserted:
      removeInsertedEntries(record);
      break;
    // The list belongs to the settings, which the history puts back.
    case EditKind::kShiftListChanged:
    case EditKind::kNone:
      break;
  }
}

void EditUndo::restoreAll(const EditRecord& record) {
  const EditSlots& slots = record.slots;
  forEachPair(slots.blockIndices, slots.blockTexts, [this](int index, TextView text) {
    blocks_.loadBlockFromText(index, text, texts::kHistoryTextVersion);
  });
  forEachPair(slots.rowIndices, slots.rowTexts, [this](int index, TextView text) {
    rows_.readItemXml(index, text, texts::kHistoryTextVersion);
  });
  restoreBars(slots);
  forEachPair(slots.entryIndices, slots.entryTexts, [this](int index, TextView text) {
    index_.loadEntryFromText(index, text, texts::kHistoryTextVersion);
  });
}

void EditUndo::restoreBars(const EditSlots& slots) {
  forEachPair(slots.barIndices, slots.barTexts,
              [this](int index, TextView text) { restoreBar(index, text); });
}

void EditUndo::restoreBar(int index, TextView text) {
  ElementOps* bar = root_.getPart(index);
  if (bar == nullptr || text.size() <= kShortestSavedText) return;
  XmlNode node(text, texts::kBarTag);
  root_.readBarXml(*bar, node, texts::kHistoryTextVersion);
}

void EditUndo::removeInsertedBars(const EditRecord& record) {
  forEachIndex(record.slots.barIndices, [this](int index) { root_.removePart(index); });
}

void EditUndo::recreateDeletedBars(const EditRecord& record) {
  forEachPair(record.slots.barIndices, record.slots.barTexts, [this](int index, TextView text) {
    if (index < 0) return;
    restoreBar(root_.insertPart(index, texts::kRecreatedBarTimeSignature), text);
  });
}

void EditUndo::removeInsertedRows(const EditRecord& record) {
  forEachIndex(record.slots.rowIndices, [this](int index) {
    if (index < 0 || index >= rows_.itemCount()) return;
    // The row brought a name block of its own when it was inserted.
    blocks_.removeBlock(blocks_.findBlockIndex(rows_.getItem(index)->id));
    rows_.removeItem(index);
    for (int b = 0; b < root_.getPartCount(); ++b) {
      std::vector<std::unique_ptr<ElementRecord>>& cells = root_.getPart(b)->cells;
      if (index < static_cast<int>(cells.size())) cells.erase(cells.begin() + index);
    }
  });
  restoreBars(record.slots);
}

void EditUndo::recreateDeletedRows(const EditRecord& record) {
  const EditSlots& slots = record.slots;
  forEachPair(slots.blockIndices, slots.blockTexts, [this](int index, TextView text) {
    if (index < 0) return;
    blocks_.loadBlockFromText(blocks_.insertDefaultBlock(index), text, texts::kHistoryTextVersion);
  });
  forEachPair(slots.rowIndices, slots.rowTexts, [this](int index, TextView text) {
    if (index < 0) return;
    const int blockCount = blocks_.size();
    const int at = rows_.insertDefaultItem(index, blocks_);
    // A new row brings a name block of its own; the deleted row's block came
    // back with the saved blocks, so the new one would be left over.
    if (blocks_.size() > blockCount) blocks_.removeBlock(blocks_.findBlockIndex(rows_.getItem(at)->id));
    rows_.readItemXml(at, text, texts::kHistoryTextVersion);
    for (int b = 0; b < root_.getPartCount(); ++b) root_.getPart(b)->insertRecord(at);
  });
  restoreBars(slots);
}

void EditUndo::removeInsertedBlocks(const EditRecord& record) {
  forEachIndex(record.slots.blockIndices, [this](int index) { blocks_.removeBlock(index); });
}

void EditUndo::recreateDeletedBlocks(const EditRecord& record) {
  forEachPair(record.slots.blockIndices, record.slots.blockTexts, [this](int index, TextView text) {
    if (index < 0) return;
    blocks_.loadBlockFromText(blocks_.insertDefaultBlock(index), text, texts::kHistoryTextVersion);
  });
}

void EditUndo::removeInsertedEntries(const EditRecord& record) {
  forEachIndex(record.slots.entryIndices, [this](int index) { index_.removeEntry(index); });
}

void EditUndo::redistributeRowTexts(const EditRecord& record) {
  // Saved bars give the row back as it was; spreading the row text again is the fallback.
  if (!record.slots.barIndices.empty()) {
    restoreBars(record.slots);
    return;
  }
  forEachPair(record.slots.rowIndices, record.slots.rowTexts,
              [this](int index, TextView text) { root_.distributeText(index, text); });
}

}  // namespace vexnor
