/*
 * Keeps the lists of one input edit, mostly as text in which each index is followed by the item
 * separator. The add methods look an index up before listing it, and several return whether it was
 * new, so the caller can change an object just once. Saved texts go into a second list in the same
 * order as their indices and are taken only when recording, so an object must be added before it
 * is changed.
 */
#include "engine/input_edit_lists.h"

#include <algorithm>
#include <optional>

#include "engine/engine_texts.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/item_record.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

// Rows are fewer than this, so a cell key names one bar and one row.
constexpr int kCellKeyRowSpan = 1000;

// Lists an index once; true when it was new.
bool addOnce(Text& list, int index) {
  if (InputEditLists::holds(list, index)) return false;
  EditSlots::addIndex(list, index);
  return true;
}

}  // namespace

bool InputEditLists::holds(TextView list, int index) {
  const Text item = numbers::formatInt(index) + texts::kHistoryItemSeparator;
  // A match must start the list or follow a separator. Looking for 2 in "12;2;" (; standing for
  // the separator), the hit at position 1 is inside 12 and is passed over; the one at 3 counts.
  for (std::size_t at = list.find(item); at != TextView::npos; at = list.find(item, at + 1)) {
    if (at == 0 || list.substr(at - 1, 1) == texts::kHistoryItemSeparator) return true;
  }
  return false;
}

void InputEditLists::addBar(int index, const ElementReader& root) {
  const ElementOps* bar = root.getPart(index);
  if (bar == nullptr) return;
  // Done without recording too, since the layout at the end needs the bar either way.
  touchBar(index);
  if (record_) recordBar(index, *bar);
}

void InputEditLists::recordBar(int index, const ElementOps& bar) {
  // A second save would store the bar's already changed text, and undo needs the first one.
  if (holds(slots_.barIndices, index)) return;
  EditSlots::addIndex(slots_.barIndices, index);
  EditSlots::addItem(slots_.barTexts, bar.toPropertyText());
}

void InputEditLists::touchBar(int index) {
  if (std::find(touched_.begin(), touched_.end(), index) == touched_.end()) touched_.push_back(index);
}

void InputEditLists::addAllBars(const ElementReader& root) {
  for (int i = 0; i < root.getPartCount(); ++i) addBar(i, root);
}

void InputEditLists::addBarsFrom(int first, const ElementReader& root) {
  if (!record_) return;
  // A negative first index starts at bar 0; one past the end records nothing.
  for (int i = std::max(first, 0); i < root.getPartCount(); ++i) recordBar(i, *root.getPart(i));
}

Text InputEditLists::savedBarText(int index) const {
  const std::vector<Text> indices = TextHelpers::split(slots_.barIndices, texts::kHistoryItemSeparator);
  const std::vector<Text> saved = TextHelpers::split(slots_.barTexts, texts::kHistoryItemSeparator);
  // The k-th text belongs to the k-th index. The second bound covers a shorter text list.
  for (std::size_t k = 0; k < indices.size() && k < saved.size(); ++k) {
    if (TextHelpers::integerValue(indices[k]) == index) return saved[k];
  }
  return Text();
}

bool InputEditLists::addBlock(int index, TextView blockText) {
  // The index is listed even without recording, because the result is what keeps the block from
  // being changed twice.
  if (!addOnce(slots_.blockIndices, index)) return false;
  if (record_) EditSlots::addItem(slots_.blockTexts, blockText);
  return true;
}

bool InputEditLists::addEntry(int index, TextView entryText) {
  if (!addOnce(slots_.entryIndices, index)) return false;
  if (record_) EditSlots::addItem(slots_.entryTexts, entryText);
  return true;
}

void InputEditLists::addCreatedEntry(int index) {
  if (record_) addOnce(createdEntries_, index);
}

// Bar 3, row 12 gives 3012. A row of 1000 or more would collide with a cell of the next bar.
bool InputEditLists::addCell(int bar, int row) { return addOnce(cellKeys_, bar * kCellKeyRowSpan + row); }

bool InputEditLists::addBarInput(int bar) { return addOnce(barInputs_, bar); }

bool InputEditLists::addRows(int row, const ElementBuilder& rows) {
  const Text extended = rows.addRowsToList(row, rowList_);
  // The builder returns the list with the missing rows appended; no growth means they were all
  // listed.
  if (extended.size() <= rowList_.size()) return false;
  const TextView added = TextView(extended).substr(rowList_.size());
  for (const Text& item : TextHelpers::split(added, texts::kRowIndexListSeparator)) {
    const std::optional<int> index = TextHelpers::integerValue(item);
    const ItemRecord* listed = index ? rows.getItem(*index) : nullptr;
    if (listed == nullptr) continue;
    EditSlots::addIndex(slots_.rowIndices, *index);
    if (record_) EditSlots::addItem(slots_.rowTexts, listed->toAttributeText());
  }
  // Taken over whole, including items skipped above for having no record, so these are not tried
  // again.
  rowList_ = extended;
  return true;
}

}  // namespace vexnor
