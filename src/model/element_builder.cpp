/*
 * Keeps the document's rows in one ordered list and answers questions about their groups, which
 * are tied together by the head's id and by lying next to each other. A new row is filled through
 * attributes, placed, given a linked text block and numbered; copying builds on that by writing a
 * row and its cells as element text and reading them back. Insertions and value changes end in
 * renumberItems, which refreshes the numbers and the largest text size that depend on order, kind
 * and font. Before layout, prepareLayout takes names from the cells and marks the rows that pass
 * the document's row filter. Of the operations here, copyRow is the one that also changes the
 * bars' cells.
 */
#include "model/element_builder.h"

#include <algorithm>
#include <utility>

#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"
#include "model/xml_node.h"

namespace vexnor {

namespace {

// Whether an index-list text holds the entry (an index and its separator) as
// a whole entry: "13," does not hold "3,".
bool holdsEntry(TextView list, TextView entry) {
  // A hit counts only at the start of the text or right after a separator. For "3," in "13,3," the
  // hit at 1 follows the digit 1 and is passed over, and the search goes on from the next
  // character to the hit at 3.
  for (std::size_t at = list.find(entry); at != TextView::npos; at = list.find(entry, at + 1)) {
    if (at == 0 || list.substr(0, at).ends_with(texts::kRowIndexListSeparator)) return true;
  }
  return false;
}

Text indexEntry(int index) { return numbers::formatInt(index) + texts::kRowIndexListSeparator; }

// The separators on both sides keep id 12 from being found inside 112. A list searched with this
// needs a separator before its first id and after its last.
Text idInSeparators(std::int64_t id) {
  return Text(texts::kIdListSeparator) + numbers::formatInt(id) + texts::kIdListSeparator;
}

// The linked block of a row: placed at its own position, anchored to the row
// and showing its name.
void insertLinkedBlock(TextBlockList& textBlocks, TextView firstPiece, const ItemRecord& row) {
  // The row's id ends the settings text and ties the block to the row; insertItem looks for that
  // tie through findBlockIndex before it adds a block.
  const Text settings = Text(firstPiece) + numbers::formatFloat(110.0f / 3.0f) +
                        texts::kLinkedBlockAnchorPiece + numbers::formatInt(row.id);
  const int position = textBlocks.insertBlock(textBlocks.size() - 1, 0, texts::kLinkedBlockName, settings);
  // The name goes in on its own: it may hold the item separator.
  if (TextBlock* block = textBlocks.at(position)) {
    block->applyAttribute(texts::kBlockKeyTemplate, row.name);
    block->applySettings(u"");
  }
}

}  // namespace

// ---- Access ----------------------------------------------------------------------

ItemRecord* ElementBuilder::getItem(int index) const {
  // The other methods lean on this range check: an index of -1 from a failed search gives null
  // here, so lookups can be chained without a test between them.
  if (index < 0 || index >= itemCount()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

int ElementBuilder::getItemType(int index) const {
  const ItemRecord* item = getItem(index);
  return item != nullptr ? item->type : 0;
}

int ElementBuilder::indexOfItem(const ItemRecord* item) const {
  for (int i = 0; i < itemCount(); ++i) {
    if (getItem(i) == item) return i;
  }
  return -1;
}

ItemRecord* ElementBuilder::findItemById(std::int64_t id) const { return getItem(findIndexById(id)); }

// A linear search in row order, so with duplicate ids the earliest row wins.
int ElementBuilder::findIndexById(std::int64_t id) const {
  for (int i = 0; i < itemCount(); ++i) {
    if (getItem(i)->id == id) return i;
  }
  return -1;
}

// ---- Insertion and removal ---------------------------------------------------------

int ElementBuilder::insertItem(int position, int afterFlag, TextView name, int type, TextView topGapText,
                               TextView fontSpec, float fontSize, TextBlockList& textBlocks) {
  auto item = std::make_unique<ItemRecord>();
  item->appState = appState;
  // Each value is applied on its own: a name may hold the item separator.
  const Text rowName = name.empty() ? Text(texts::kDefaultRowName) : Text(name);
  // The id is drawn while the new row is still outside the list, so newRowId compares it with the
  // existing rows only.
  const std::pair<const char16_t*, Text> values[] = {
      {texts::kRowKeyName, rowName},
      {texts::kRowKeyType, numbers::formatInt(type)},
      {texts::kRowKeyTopGap, Text(topGapText)},
      {texts::kRowKeyFont, Text(fontSpec)},
      {texts::kRowKeyFontSize, numbers::formatFloat(fontSize)},
      {texts::kRowKeyId, numbers::formatInt(newRowId())},
  };
  Text eventProperties;
  for (const auto& [key, value] : values) item->applyAttribute(key, value, eventProperties);
  // The font is applied once, after the loop, when the name, font and size are all in place.
  item->applyFont(drawingContext);

  // The sum is formed in 64 bits so that the largest int position plus 1 cannot overflow before it
  // is lowered. With five rows, position 2 and flag 1 give 3, position 9 gives 5, and a negative
  // position gives 0 whatever the flag is.
  std::int64_t at = position < 0 ? 0 : std::int64_t{position} + (afterFlag == 1 ? 1 : 0);
  at = std::min<std::int64_t>(at, itemCount());
  // The reference stays valid after the move: the vector takes over the pointer, while the record
  // itself stays where it is on the heap.
  ItemRecord& row = *item;
  items_.insert(items_.begin() + at, std::move(item));

  // An id above 0 may already have its block, so one is added only when none is found. An id of 0
  // or less is replaced first, because the block has to be anchored to the final id.
  if (row.id > 0) {
    if (textBlocks.findBlockIndex(row.id) < 0)
      insertLinkedBlock(textBlocks, texts::kLinkedBlockFirstPiece, row);
  } else {
    row.id = newRowId();
    insertLinkedBlock(textBlocks, texts::kLinkedBlockAltFirstPiece, row);
  }
  renumberItems();
  return static_cast<int>(at);
}

int ElementBuilder::insertDefaultItem(int position, TextBlockList& textBlocks) {
  int at = position;
  // kAppend is negative too, so it must be tested before the general rule that sends negative
  // positions to the front.
  if (position == kAppend) {
    at = itemCount();
  } else if (position == kFront || position < 0) {
    at = 0;
  }
  at = std::min(at, itemCount());
  return insertItem(at, 0, u"", 0, texts::kDefaultRowTopGap, u"", kDefaultFontSize, textBlocks);
}

std::int64_t ElementBuilder::copyRow(int source, int target, ElementReader& document,
                                     TextBlockList& textBlocks, std::int64_t groupId) {
  const ItemRecord* original = getItem(source);
  if (original == nullptr) return 0;
  // Through the elements, as a stored row and its cells read back.
  const Text rowText = original->toAttributeText();
  const int at = insertItem(target, 1, u"", 0, texts::kDefaultRowTopGap, u"", kDefaultFontSize, textBlocks);
  ItemRecord& copy = *getItem(at);
  const std::int64_t id = copy.id;
  readItemNode(at, XmlNode(rowText, texts::kRowTag), texts::kProgramVersion);
  copy.id = id;
  if (groupId > 0) {
    copy.groupId = groupId;
    copy.applyFont(drawingContext);  // a member row has no top gap of its own
  }

  // The bars' cells have not moved yet: the source cell is still at the
  // source index.
  for (int b = 0; b < document.getPartCount(); ++b) {
    ElementOps& bar = *document.getPart(b);
    const ElementRecord* sourceCell = bar.getRecord(source);
    if (sourceCell == nullptr) continue;
    // The cell is turned into text before the insertion shifts this bar's cells. The new cell goes
    // in at the position insertItem returned, which keeps it in line with the copied row.
    const Text cellText = sourceCell->toAttributeText();
    XmlNode cellNode(cellText, texts::kCellTag);
    document.readCellXml(&bar, bar.insertRecord(at), cellNode, texts::kProgramVersion);
    bar.layout(*this);
  }
  return id;
}

// Destroys the record, so pointers to it must not be used afterwards. The sequence numbers and
// largestTextSize are not refreshed here; they keep their values until the next renumberItems.
void ElementBuilder::removeItem(int index) {
  if (getItem(index) == nullptr) return;
  items_.erase(items_.begin() + index);
}

std::int64_t ElementBuilder::newRowId() const {
  // Ids made in one run never repeat, but a document may carry ids from a
  // clock that ran ahead.
  std::int64_t id = CommonUtil::newTimeId(texts::kIdKindRow);
  while (findIndexById(id) >= 0) id = CommonUtil::newTimeId(texts::kIdKindRow);
  return id;
}

// ---- Reading -------------------------------------------------------------------------

bool ElementBuilder::setItemValue(int index, TextView text, Text* eventProperties) {
  ItemRecord* item = getItem(index);
  if (item == nullptr) return false;
  Text properties = item->applyAttributes(text, drawingContext);
  if (eventProperties != nullptr) *eventProperties = std::move(properties);
  // The attributes may have changed the kind or the font size, and both feed the numbering and the
  // largest text size.
  renumberItems();
  return true;
}

void ElementBuilder::readItemXml(int index, TextView elementText, TextView version) {
  if (getItem(index) == nullptr || elementText.size() <= 3) return;
  readItemNode(index, XmlNode(elementText, texts::kRowTag), version);
}

void ElementBuilder::readItemNode(int index, const XmlNode& node, TextView version) {
  ItemRecord* item = getItem(index);
  if (item == nullptr) return;
  item->readElement(node, version, drawingContext);
  renumberItems();
}

// ---- Groups --------------------------------------------------------------------------

int ElementBuilder::scalePercent() const {
  return appState != nullptr ? UnitHelpers::scalePercentOrDefault(*appState) : FileUtil::defaultPercent;
}

// Numbers follow list order and kind, not group ids, so a sub-row counts from the nearest head
// above it. Kinds 0, 2, 2, 1, 2 give 0, 1, 2, -1, 3: the attached row gets -1 but does not restart
// the count.
void ElementBuilder::renumberItems() {
  largestTextSize = 0.0f;
  const float percent = static_cast<float>(scalePercent());
  // Read once, so that all rows are scaled with the same zoom. Without an application state it is
  // 0, which makes every size and the maximum 0.
  const float zoom = appState != nullptr ? appState->zoom.load() : 0.0f;
  int number = 0;
  for (const auto& item : items_) {
    if (item->kind == ItemRecord::kHeadKind) number = 0;
    if (item->kind == ItemRecord::kSubRowKind) ++number;
    const bool numbered = item->kind == ItemRecord::kHeadKind || item->kind == ItemRecord::kSubRowKind;
    item->sequence = numbered ? number : -1;
    // At 100 percent, font size 12 and zoom 3 this is 12 * 6 / 36 = 2.
    const float size = (percent * item->fontSize / 100.0f) * (zoom * 2.0f) / 36.0f;
    largestTextSize = std::max(largestTextSize, size);
  }
}

// Members are matched by their stored groupId, which is 0 in a head, so the head itself is no
// match. With a head at 4 and members at 5 and 6, mode 0 finds 5 and returns 4, and mode 1 returns
// 6. The lower bound of 0 covers a first member at the very front.
int ElementBuilder::groupBoundary(int mode, int index) const {
  if (index < 0) return 0;
  if (index >= itemCount()) return index;
  const std::int64_t key = getItem(index)->getGroupId();
  if (mode == 0) {
    for (int i = 0; i < itemCount(); ++i) {
      if (getItem(i)->groupId == key) return std::max(i - 1, 0);
    }
    return index;
  }
  if (mode == 1) {
    for (int i = itemCount() - 1; i >= 0; --i) {
      if (getItem(i)->groupId == key) return i;
    }
  }
  return index;
}

ItemRecord* ElementBuilder::groupHead(int index) const { return getItem(groupHeadIndex(index)); }

int ElementBuilder::groupHeadIndex(int index) const {
  const ItemRecord* item = getItem(index);
  if (item == nullptr) return -1;
  if (item->groupId <= 0) return index;
  // A group id whose head is gone gives -1, which groupHead turns into null.
  return findIndexById(item->groupId);
}

// 0 can stand for "none" because a valid index plus 1 is at least 1.
int ElementBuilder::nextSubRow(int index) const {
  const ItemRecord* item = getItem(index);
  if (item == nullptr || index + 1 >= itemCount()) return 0;
  const ItemRecord* next = getItem(index + 1);
  if (item->kind == ItemRecord::kHeadKind && next->kind == ItemRecord::kSubRowKind &&
      next->groupId == item->id) {
    return index + 1;
  }
  return 0;
}

// ---- Layout ----------------------------------------------------------------------------

bool ElementBuilder::isItemActive(bool flag, int index) const {
  const ItemRecord* item = getItem(index);
  return item != nullptr && item->isShownFor(flag);
}

Text ElementBuilder::shownRows() const {
  if (appState == nullptr || appState->documentSettings == nullptr) return Text();
  return appState->documentSettings->shownRows;
}

// The count depends on the filter: without one every row counts, with one only listed rows whose
// group id is 0. Two groups of a head and two sub-rows count 6 unfiltered, but 1 when a single
// head is listed, though all three rows of that group are shown.
void ElementBuilder::prepareLayout(std::span<const std::vector<const ElementRecord*>> barCells) {
  shownRowCount = 0;
  labelGap = 0.0f;
  filterActive = shownRows().size() >= 4;
  for (int i = 0; i < itemCount(); ++i) {
    ItemRecord& item = *getItem(i);
    // A name found in the cells replaces the row's stored name; an empty result leaves it alone.
    if (Text name = nameFromCells(barCells, i); !name.empty()) item.name = std::move(name);
    item.shown = true;
    if (filterActive) {
      item.shown = isRowListed(i);
      if (item.shown && item.groupId == 0) ++shownRowCount;
    } else {
      ++shownRowCount;
    }
  }
}

// The earliest bar with a non-empty name decides, and later bars are not looked at. Bars too short
// for the row and empty cell slots are skipped.
Text ElementBuilder::nameFromCells(std::span<const std::vector<const ElementRecord*>> barCells, int index) {
  for (const auto& cells : barCells) {
    if (static_cast<std::size_t>(index) >= cells.size() || cells[static_cast<std::size_t>(index)] == nullptr)
      continue;
    const ElementPainter* item = cells[static_cast<std::size_t>(index)]->nameItem();
    if (item != nullptr && !item->nameText.empty()) return item->nameText;
  }
  return Text();
}

// The list is searched for the head's id, so sub-rows and attached rows are shown or hidden
// together with their head and need no entry of their own.
bool ElementBuilder::isRowListed(int index) const {
  const Text list = shownRows();
  const ItemRecord* item = getItem(index);
  if (list.size() < 4 || item == nullptr) return true;
  const ItemRecord* head = item->groupId <= 0 ? item : findItemById(item->groupId);
  if (head == nullptr || head->id < 0) return true;
  return list.find(idInSeparators(head->id)) != Text::npos;
}

// Sums from the head down to the next row without a group id, so it relies on the group's rows
// being contiguous. The head counts even when its cell is empty, while empty sub-rows and attached
// rows add nothing. For a head of 10 and sub-rows of 8 and 6, the last one empty, asking for the
// head gives 18 and asking for the last gives 0.
float ElementBuilder::groupWidth(std::span<const float> lineSizes, const std::vector<bool>& emptyCells,
                                 int index) const {
  const ItemRecord* item = getItem(index);
  if (item == nullptr || static_cast<std::size_t>(index) >= emptyCells.size()) return 0.0f;
  if (item->kind != ItemRecord::kHeadKind && emptyCells[static_cast<std::size_t>(index)]) return 0.0f;
  const int head = findIndexById(item->getGroupId());
  if (head < 0) return 0.0f;
  float sum = 0.0f;
  for (int j = head; j < itemCount(); ++j) {
    const ItemRecord& row = *getItem(j);
    if (j > head && row.groupId == 0) break;
    if (row.kind != ItemRecord::kHeadKind && row.kind != ItemRecord::kSubRowKind) continue;
    const auto at = static_cast<std::size_t>(j);
    // A sub-row without a cell in this bar counts as empty.
    if (row.kind == ItemRecord::kSubRowKind && (at >= emptyCells.size() || emptyCells[at])) continue;
    if (at < lineSizes.size()) sum += lineSizes[at];
  }
  return sum;
}

// ---- Id and index lists --------------------------------------------------------------

Text ElementBuilder::filterIds(TextView idList) const {
  // Starting with a separator makes the result searchable by idInSeparators again. When no id
  // matches, the result is that one separator, not an empty text.
  Text result(texts::kIdListSeparator);
  for (const auto& item : items_) {
    if (idList.find(idInSeparators(item->id)) != TextView::npos) {
      result.append(numbers::formatInt(item->id)).append(texts::kIdListSeparator);
    }
  }
  return result;
}

// An empty result means "nothing new", so a caller must keep its old list in that case. New
// entries go behind the existing ones: for a head at 3 with sub-rows at 4 and 5, the list "4,"
// becomes "4,3,5,".
Text ElementBuilder::addRowsToList(int index, TextView indexList) const {
  const ItemRecord* item = getItem(index);
  if (item == nullptr) return Text();
  Text list(indexList);
  if (item->kind == ItemRecord::kAttachedKind) {
    const Text entry = indexEntry(index);
    if (holdsEntry(list, entry)) return Text();
    return list + entry;
  }
  bool added = false;
  const std::int64_t key = item->getGroupId();
  for (int j = 0; j < itemCount(); ++j) {
    const ItemRecord& row = *getItem(j);
    if (row.kind != ItemRecord::kHeadKind && row.kind != ItemRecord::kSubRowKind) continue;
    if (row.getGroupId() != key) continue;
    const Text entry = indexEntry(j);
    if (holdsEntry(list, entry)) continue;
    list.append(entry);
    added = true;
  }
  return added ? list : Text();
}

Text ElementBuilder::itemsTextForList(TextView indexList) const {
  Text text;
  for (const Text& entry : TextHelpers::split(indexList, texts::kRowIndexListSeparator)) {
    // Unusable entries are dropped in turn: text that is no integer, a number that does not parse,
    // and an index outside the rows. An index listed twice writes its row twice.
    if (!TextHelpers::isInteger(entry)) continue;
    const std::optional<std::int32_t> index = numbers::parseInt(entry);
    if (const ItemRecord* item = index ? getItem(*index) : nullptr) text.append(item->toAttributeText());
  }
  return text;
}

}  // namespace vexnor
