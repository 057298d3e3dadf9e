// Property edits (code 66): the key names a structural edit of the score:
// rows beside the anchor's group, row groups, bars, text blocks, the row
// texts and events entered as lists, rhythms, characters or input records.
// One call is one undo, however many records its edit makes.
#include <array>
#include <optional>
#include <utility>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/property_item.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

constexpr int kUnset = PositionRecord::kUnset;

// Insert-row modes.
constexpr int kCopyBeforeMode = 0;
constexpr int kCopyAfterMode = 1;
constexpr int kEmptyBeforeMode = 2;
constexpr int kEmptyAfterMode = 3;
constexpr int kSubRowMode = 4;

std::optional<int> intField(TextView text) { return TextHelpers::integerValue(text); }

}  // namespace

void ScoreEngine::applyProperty(TextView key, TextView value) {
  // The engine's own postings carry the key as the value's first field.
  if (key == texts::kPropertyMarker) {
    const std::size_t cut = value.find(texts::kPropertyFieldSeparator);
    if (cut == TextView::npos) return;
    applyProperty(value.substr(0, cut), value.substr(cut + TextView(texts::kPropertyFieldSeparator).size()));
    return;
  }
  const ModelLock::Hold hold = modelLock.hold();
  std::optional<EditGroupScope> group;
  if (history.groupMode() == EditHistory::kOwnGroups) group.emplace(history);
  if (key == texts::kInsertRowKey) {
    insertRowAtAnchor(value);
  } else if (key == texts::kInsertRowGroupKey) {
    insertRowGroupAtAnchor(value);
  } else if (key == texts::kInsertBarKey) {
    if (const std::optional<int> mode = intField(value)) insertBar(*mode);
  } else if (key == texts::kInsertTextBlockKey) {
    insertTextBlock(value);
  } else if (key == texts::kDistributeRowTextKey) {
    std::array<Text, 3> fields;
    const int count = TextHelpers::splitOnChar(value, texts::kPropertyFieldSeparator[0], fields, false);
    const std::optional<int> mode = intField(fields[0]);
    const std::optional<int> advance = count > 2 ? intField(fields[2]) : std::optional<int>(0);
    if (count < 2 || !mode || !advance) return;
    distributeRowText(nullptr, *mode, fields[1], *advance);
  } else if (key == texts::kInsertEventListKey) {
    insertEventList(value);
  } else if (key == texts::kDistributeSubRowTextKey) {
    distributeSubRowText(value);
  } else if (key == texts::kEnterRhythmKey) {
    enterRhythm(value, u"", u"");
  } else if (key == texts::kEnterEventCharsKey) {
    enterEventChars(value);
  } else if (key == texts::kInsertElementKey) {
    if (!insertElementFromValue(value)) return;
  } else if (key == texts::kInputRecordsKey) {
    // Every change of a running composition posts its (empty) records: only entered events
    // change the document.
    if (!enterInputRecords(value)) return;
  } else {
    return;
  }
  markChanged();
}

bool ScoreEngine::insertElementFromValue(TextView value) {
  std::array<Text, 11> fields;
  const int count = TextHelpers::splitOnChar(value, texts::kPropertyFieldSeparator[0], fields, false);
  if (count < 7) return false;
  std::array<int, 5> numbers{};
  for (int i = 0; i < 5; ++i) {
    const std::optional<int> number = intField(fields[static_cast<std::size_t>(i)]);
    if (!number) return false;
    numbers[static_cast<std::size_t>(i)] = *number;
  }
  const std::optional<int> kind = intField(fields[6]);
  if (!kind) return false;
  const int eventNumber = count > 9 ? intField(fields[9]).value_or(0) : 0;
  const Text attributes = count > 10 ? fields[10] : Text(texts::kElementDefaultAttributes);
  insertElement(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], fields[5], *kind,
                count > 7 ? TextView(fields[7]) : TextView(), count > 8 ? TextView(fields[8]) : TextView(),
                eventNumber, attributes);
  return true;
}

void ScoreEngine::insertRowAtAnchor(TextView modeText) {
  const std::optional<int> modeValue = intField(modeText);
  const PositionRecord* anchor = selection.getAnchor();
  if (!modeValue || anchor == nullptr || anchor->barIndex < 0 || anchor->rowIndex < 0) return;
  const int bar = anchor->barIndex;
  const int row = anchor->rowIndex;
  const ItemRecord* item = rows.getItem(row);
  if (item == nullptr) return;
  const int mode = *modeValue;
  const std::int64_t groupKey = item->getGroupId();

  int position = row;
  int source = row;
  bool copyCells = true;
  Text text;
  if (mode == kSubRowMode) {
    if (groupKey != item->id) return;
    if (rows.nextSubRow(row) != 0) {
      if (item->type == ItemRecord::kNumberedType) {
        deleteRowRecorded(row + 1);
        selection.clear();
        selectPosition(bar, row, kUnset, kUnset, kUnset);
      }
      return;
    }
    position = row + 1;
    copyCells = false;
    PropertyItem::append(text, texts::kRowKeyFont, item->fontSpec);
    PropertyItem::append(text, texts::kRowKeyFontSize, numbers::formatFloat(item->fontSize));
    PropertyItem::append(text, texts::kRowKeyType, numbers::formatInt(item->type));
    PropertyItem::append(text, texts::kRowKeyKind, numbers::formatInt(ItemRecord::kSubRowKind));
    text.append(texts::kAddedSubRowTail);
  } else {
    const bool after = mode == kCopyAfterMode || mode == kEmptyAfterMode;
    if (after) {
      int last = row;
      while (last + 1 < rows.itemCount() && rows.getItem(last + 1)->kind == ItemRecord::kSubRowKind) ++last;
      position = last + 1;
      source = last;
    } else {
      while (position > 0 && rows.getItem(position)->kind == ItemRecord::kSubRowKind) --position;
      source = position;
    }
    if (mode == kCopyBeforeMode || mode == kCopyAfterMode) {
      PropertyItem::append(text, texts::kRowKeyFont, texts::kInsertedRowFont);
      text.append(texts::kCopiedRowTail);
    } else if (mode == kEmptyBeforeMode || mode == kEmptyAfterMode) {
      copyCells = false;
      PropertyItem::append(text, texts::kRowKeyFont, item->fontSpec);
      PropertyItem::append(text, texts::kRowKeyFontSize, numbers::formatFloat(item->fontSize));
      text.append(texts::kPlainRowTail);
    }
  }
  PropertyItem::append(text, texts::kRowKeyGroup, numbers::formatInt(groupKey));

  Text indices;
  EditSlots::addIndex(indices, position);
  history.recordWithAllBars(EditKind::kRowsInserted, root, indices, u"", u"", u"", selection);
  const int at = rows.insertDefaultItem(position, textBlocks);
  rows.setItemValue(at, text);
  for (int b = 0; b < root.getPartCount(); ++b) {
    ElementOps& barOps = *root.getPart(b);
    const ElementRecord* sourceCell = copyCells ? barOps.getRecord(source) : nullptr;
    if (sourceCell != nullptr) {
      // Read back from its written text, as a stored cell is.
      const Text cellText = sourceCell->toAttributeText();
      XmlNode cellNode(cellText, texts::kCellTag);
      root.readCellXml(&barOps, barOps.insertRecord(at), cellNode, texts::kProgramVersion);
    } else {
      barOps.insertRecord(at);
    }
    barOps.layout(rows);
  }
  selection.clear();
  selectPosition(bar, at, kUnset, kUnset, kUnset);
}

void ScoreEngine::deleteRowRecorded(int row) {
  const ItemRecord* item = rows.getItem(row);
  if (item == nullptr) return;
  Text rowIndices;
  Text rowTexts;
  EditSlots::addIndex(rowIndices, row);
  EditSlots::addItem(rowTexts, item->toAttributeText());
  Text blockIndices;
  Text blockTexts;
  const int block = textBlocks.findBlockIndex(item->id);
  if (const TextBlock* linked = textBlocks.at(block)) {
    EditSlots::addIndex(blockIndices, block);
    EditSlots::addItem(blockTexts, linked->toAttributeText());
  }
  history.recordWithAllBars(EditKind::kRowsDeleted, root, rowIndices, rowTexts, blockIndices, blockTexts,
                            selection);
  if (block >= 0) textBlocks.removeBlock(block);
  rows.removeItem(row);
  rows.renumberItems();
  for (int b = 0; b < root.getPartCount(); ++b) {
    ElementOps& bar = *root.getPart(b);
    if (row < bar.cellCount()) bar.cells.erase(bar.cells.begin() + row);
    bar.layout(rows);
  }
}

void ScoreEngine::insertRowGroupAtAnchor(TextView style) {
  const PositionRecord* anchor = selection.getAnchor();
  if (anchor == nullptr || anchor->barIndex < 0 || anchor->rowIndex < 0) return;
  const int bar = anchor->barIndex;
  // New rows belong to no shift list yet. The list is recorded with the rows,
  // so that their undo gives it back.
  const Text shiftList = settings.shiftGroups;
  const int rowsBefore = rows.itemCount();
  settings.shiftGroups.clear();
  const int row = insertRowGroup(anchor->rowIndex, style, u"");
  if (rows.itemCount() != rowsBefore && !shiftList.empty()) history.recordShiftList(shiftList, selection);
  selection.clear();
  selectPosition(bar, row, kUnset, kUnset, kUnset);
}

void ScoreEngine::insertTextBlock(TextView value) {
  std::array<Text, 2> fields;
  if (TextHelpers::splitOnChar(value, texts::kPropertyFieldSeparator[0], fields, true) < 2) return;
  const std::optional<int> offset = intField(fields[0]);
  if (!offset) return;
  const PositionRecord* first = selection.get(0);
  const int selected = first != nullptr ? first->textBlockIndex : kUnset;
  const int block = textBlocks.insertBlock(std::max(0, *offset + selected), 0, u"", fields[1]);
  Text indices;
  EditSlots::addIndex(indices, block);
  history.recordTextBlocks(EditKind::kBlocksInserted, indices, u"", selection);
  selection.clear();
  if (block >= 0 && block < textBlocks.size()) {
    selection.togglePath(kUnset, kUnset, kUnset, kUnset, block);
  }
}

}  // namespace vexnor
