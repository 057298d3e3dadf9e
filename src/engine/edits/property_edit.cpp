// Property edits (code 66): the key names a structural edit of the score:
// rows beside the anchor's group, row groups, bars, text blocks, the row
// texts and events entered as lists, rhythms, characters or input records.
// One call is one undo, however many records its edit makes.
#include "engine/edits/property_edit.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/score_document.h"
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
// Works as a toggle on a numbered row: it adds a sub row below the group's head, or removes the
// one already there.
constexpr int kSubRowMode = 4;

// Empty when the text does not read as an integer, which lets callers tell a bad field from a real
// 0.
std::optional<int> intField(TextView text) { return TextHelpers::integerValue(text); }

}  // namespace

void PropertyEdit::run(TextView key, TextView value) {
  // The scope lives until run returns, so all records of the chosen branch fall into one group. In
  // another group mode none is opened here.
  std::optional<EditGroupScope> group;
  if (doc_.history.groupMode() == EditHistory::kOwnGroups) group.emplace(doc_.history);
  if (key == texts::kInsertRowKey) {
    insertRowAtAnchor(value);
  } else if (key == texts::kInsertRowGroupKey) {
    insertRowGroupAtAnchor(value);
  } else if (key == texts::kInsertBarKey) {
    if (const std::optional<int> mode = intField(value)) engine_.insertBar(*mode);
  } else if (key == texts::kInsertTextBlockKey) {
    insertTextBlock(value);
  } else if (key == texts::kDistributeRowTextKey) {
    std::array<Text, 3> fields;
    const int count = TextHelpers::splitOnChar(value, texts::kPropertyFieldSeparator[0], fields, false);
    const std::optional<int> mode = intField(fields[0]);
    // A missing third field means an advance of 0, but one that is present and unreadable rejects
    // the whole value.
    const std::optional<int> advance = count > 2 ? intField(fields[2]) : std::optional<int>(0);
    if (count < 2 || !mode || !advance) return;
    engine_.distributeRowText(nullptr, *mode, fields[1], *advance);
  } else if (key == texts::kInsertEventListKey) {
    engine_.insertEventList(value);
  } else if (key == texts::kDistributeSubRowTextKey) {
    engine_.distributeSubRowText(value);
  } else if (key == texts::kEnterRhythmKey) {
    engine_.enterRhythm(value, u"", u"");
  } else if (key == texts::kEnterEventCharsKey) {
    engine_.enterEventChars(value);
  } else if (key == texts::kInsertElementKey) {
    if (!insertElementFromValue(value)) return;
  } else if (key == texts::kInputRecordsKey) {
    // Every change of a running composition posts its (empty) records: only entered events
    // change the document.
    if (!engine_.enterInputRecords(value)) return;
  } else {
    // An unknown key leaves before markChanged, so the document is not marked for an edit that did
    // not happen.
    return;
  }
  engine_.markChanged();
}

// Seven fields are required: five integers, a text and the kind. Up to four more may follow: two
// texts, an event number and the attributes. Everything required is parsed before insertElement is
// called, which is why a bad field changes nothing.
bool PropertyEdit::insertElementFromValue(TextView value) {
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
  // Unlike the required numbers, an unreadable event number falls back to 0. The default
  // attributes stand in for a missing field only; an empty one that is present is passed on as
  // empty. Eight fields thus give one text, event 0 and the default attributes.
  const int eventNumber = count > 9 ? intField(fields[9]).value_or(0) : 0;
  const Text attributes = count > 10 ? fields[10] : Text(texts::kElementDefaultAttributes);
  engine_.insertElement(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], fields[5], *kind,
                        count > 7 ? TextView(fields[7]) : TextView(),
                        count > 8 ? TextView(fields[8]) : TextView(), eventNumber, attributes);
  return true;
}

void PropertyEdit::insertRowAtAnchor(TextView modeText) {
  const std::optional<int> modeValue = intField(modeText);
  const PositionRecord* anchor = doc_.selection.getAnchor();
  if (!modeValue || anchor == nullptr || anchor->barIndex < 0 || anchor->rowIndex < 0) return;
  // Copied out of the anchor because the selection is cleared before these values are used for the
  // last time.
  const int bar = anchor->barIndex;
  const int row = anchor->rowIndex;
  const ItemRecord* item = doc_.rows.getItem(row);
  if (item == nullptr) return;
  const int mode = *modeValue;
  const std::int64_t groupKey = item->getGroupId();

  int position = row;
  int source = row;
  bool copyCells = true;
  Text text;
  if (mode == kSubRowMode) {
    // A sub row can be added only from the row whose id is its group's id, so other rows of the
    // group are turned away.
    if (groupKey != item->id) return;
    if (doc_.rows.nextSubRow(row) != 0) {
      // The sub row sits at row + 1, so removing it leaves the anchor's own index valid for
      // selecting it again. For other row types an existing sub row stays and nothing is inserted.
      if (item->type == ItemRecord::kNumberedType) {
        deleteRowRecorded(row + 1);
        doc_.selection.clear();
        engine_.selectPosition(bar, row, kUnset, kUnset, kUnset);
      }
      return;
    }
    // The sub row goes directly below its head with empty cells, and takes over the head's font,
    // size and type.
    position = row + 1;
    copyCells = false;
    PropertyItem::append(text, texts::kRowKeyFont, item->fontSpec);
    PropertyItem::append(text, texts::kRowKeyFontSize, numbers::formatFloat(item->fontSize));
    PropertyItem::append(text, texts::kRowKeyType, numbers::formatInt(item->type));
    PropertyItem::append(text, texts::kRowKeyKind, numbers::formatInt(ItemRecord::kSubRowKind));
    text.append(texts::kAddedSubRowTail);
  } else {
    text = besideRowText(mode, row, position, source, copyCells);
  }
  // Whatever the mode, the inserted row joins the anchor's group.
  PropertyItem::append(text, texts::kRowKeyGroup, numbers::formatInt(groupKey));
  insertRecordedRow(bar, position, source, copyCells, text);
}

Text PropertyEdit::besideRowText(int mode, int row, int& position, int& source, bool& copyCells) const {
  const ItemRecord* item = doc_.rows.getItem(row);
  Text text;
  const bool after = mode == kCopyAfterMode || mode == kEmptyAfterMode;
  if (after) {
    int last = row;
    // Steps over the sub rows that follow, so that the insertion does not split them from their
    // head. With a head at 4 and sub rows at 5 and 6, anchor 4 gives position 7 and source 6.
    while (last + 1 < doc_.rows.itemCount() && doc_.rows.getItem(last + 1)->kind == ItemRecord::kSubRowKind) {
      ++last;
    }
    position = last + 1;
    source = last;
  } else {
    while (position > 0 && doc_.rows.getItem(position)->kind == ItemRecord::kSubRowKind) --position;
    // position came in as the anchor's row and has moved up past sub rows, stopping at 0 at the
    // latest. With a head at 4, anchor 6 gives 4 for both position and source.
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
  return text;
}

void PropertyEdit::insertRecordedRow(int bar, int position, int source, bool copyCells, TextView text) {
  Text indices;
  EditSlots::addIndex(indices, position);
  // Recorded before the row list or a bar is touched, since the record has to hold the bars as
  // they were.
  doc_.history.recordWithAllBars(EditKind::kRowsInserted, doc_.root, indices, u"", u"", u"", doc_.selection);
  const int at = doc_.rows.insertDefaultItem(position, doc_.textBlocks);
  doc_.rows.setItemValue(at, text);
  for (int b = 0; b < doc_.root.getPartCount(); ++b) {
    ElementOps& barOps = *doc_.root.getPart(b);
    // source is an index from before the insertion. It still fits because this bar's cells have
    // not moved yet; the cell's text is also taken before insertRecord, which would shift the
    // source when position equals it.
    const ElementRecord* sourceCell = copyCells ? barOps.getRecord(source) : nullptr;
    if (sourceCell != nullptr) {
      // Read back from its written text, as a stored cell is.
      const Text cellText = sourceCell->toAttributeText();
      XmlNode cellNode(cellText, texts::kCellTag);
      doc_.root.readCellXml(&barOps, barOps.insertRecord(at), cellNode, texts::kProgramVersion);
    } else {
      // Without a source the bar still gets a cell, because cells and rows are matched by index.
      barOps.insertRecord(at);
    }
    barOps.layout(doc_.rows);
  }
  // The old selection holds row indices from before the insertion, so it is dropped and the
  // inserted row is selected in the anchor's bar.
  doc_.selection.clear();
  engine_.selectPosition(bar, at, kUnset, kUnset, kUnset);
}

void PropertyEdit::deleteRowRecorded(int row) {
  const ItemRecord* item = doc_.rows.getItem(row);
  if (item == nullptr) return;
  // The texts of the row and of its linked text block are collected while both still exist, as the
  // deletion record needs them to restore the row.
  Text rowIndices;
  Text rowTexts;
  EditSlots::addIndex(rowIndices, row);
  EditSlots::addItem(rowTexts, item->toAttributeText());
  Text blockIndices;
  Text blockTexts;
  const int block = doc_.textBlocks.findBlockIndex(item->id);
  if (const TextBlock* linked = doc_.textBlocks.at(block)) {
    EditSlots::addIndex(blockIndices, block);
    EditSlots::addItem(blockTexts, linked->toAttributeText());
  }
  doc_.history.recordWithAllBars(EditKind::kRowsDeleted, doc_.root, rowIndices, rowTexts, blockIndices,
                                 blockTexts, doc_.selection);
  if (block >= 0) doc_.textBlocks.removeBlock(block);
  doc_.rows.removeItem(row);
  doc_.rows.renumberItems();
  for (int b = 0; b < doc_.root.getPartCount(); ++b) {
    ElementOps& bar = *doc_.root.getPart(b);
    // Cells are parallel to rows, so the cell at the same index goes too. A bar with 5 cells has
    // none for row 5 and is left alone, since erasing there would be out of range.
    if (row < bar.cellCount()) bar.cells.erase(bar.cells.begin() + row);
    bar.layout(doc_.rows);
  }
}

void PropertyEdit::insertRowGroupAtAnchor(TextView style) {
  const PositionRecord* anchor = doc_.selection.getAnchor();
  if (anchor == nullptr || anchor->barIndex < 0 || anchor->rowIndex < 0) return;
  const int bar = anchor->barIndex;
  // New rows belong to no shift list yet. The list is recorded with the rows,
  // so that their undo gives it back.
  const Text shiftList = doc_.settings.shiftGroups;
  // insertRowGroup returns a row index even when the style matches nothing, so the row count is
  // what shows whether rows were added.
  const int rowsBefore = doc_.rows.itemCount();
  doc_.settings.shiftGroups.clear();
  const int row = engine_.insertRowGroup(anchor->rowIndex, style, u"");
  if (doc_.rows.itemCount() != rowsBefore && !shiftList.empty())
    doc_.history.recordShiftList(shiftList, doc_.selection);
  doc_.selection.clear();
  engine_.selectPosition(bar, row, kUnset, kUnset, kUnset);
}

void PropertyEdit::insertTextBlock(TextView value) {
  std::array<Text, 2> fields;
  if (TextHelpers::splitOnChar(value, texts::kPropertyFieldSeparator[0], fields, true) < 2) return;
  const std::optional<int> offset = intField(fields[0]);
  if (!offset) return;
  const PositionRecord* first = doc_.selection.get(0);
  const int selected = first != nullptr ? first->textBlockIndex : kUnset;
  // The offset counts from the block of the first selected entry and the sum is held at 0 or
  // above: offset 1 with block 3 gives 4, and offset -5 gives 0.
  const int block = doc_.textBlocks.insertBlock(std::max(0, *offset + selected), 0, u"", fields[1]);
  Text indices;
  EditSlots::addIndex(indices, block);
  // Recorded after the insertion, unlike the row edits, because the record needs the index that
  // insertBlock returned.
  doc_.history.recordTextBlocks(EditKind::kBlocksInserted, indices, u"", doc_.selection);
  doc_.selection.clear();
  // The block is selected only if its index is in range; the other levels of the path stay unset.
  if (block >= 0 && block < doc_.textBlocks.size()) {
    doc_.selection.togglePath(kUnset, kUnset, kUnset, kUnset, block);
  }
}

}  // namespace vexnor
