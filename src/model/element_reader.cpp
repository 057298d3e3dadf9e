/*
 * Owns the bars in playing order and keeps each bar's index and link to the shared change record
 * right as bars come and go. Inserting or removing a bar ends in placeBarsFrom, which renumbers
 * the bars behind the change. A new bar gets one cell for each row, so a row index picks the same
 * row in every bar; the row text and import steps rely on this to follow one row through all bars.
 */
#include "model/element_reader.h"

#include <algorithm>
#include <utility>

#include "foundation/text_helpers.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/import_connector_run.h"
#include "model/item_record.h"
#include "model/row_text.h"
#include "model/time_signature.h"

namespace vexnor {

ElementReader::ElementReader(CommonUtil& state, ElementBuilder& rowList, GraphicsHub& hub)
    : model(state), rows(rowList), graphics(hub) {}

ElementReader::~ElementReader() = default;

// ---- The bar list ------------------------------------------------------------------

ElementOps* ElementReader::getPart(int index) const {
  // Null for an index out of range; insertPartLike and removePart rely on this for their own range
  // checks.
  if (index < 0 || index >= getPartCount()) return nullptr;
  return bars_[static_cast<std::size_t>(index)].get();
}

int ElementReader::insertPart(int position, TextView timeSignatureText) {
  return insertBar(position, timeSignatureText, true);
}

int ElementReader::insertBar(int position, TextView timeSignatureText, bool layOut) {
  // The two special positions must be resolved before the clamp, which would otherwise treat them
  // as plain indexes.
  if (position == kAppend) {
    position = getPartCount();
  } else if (position == kFront) {
    position = 0;
  } else {
    position = std::clamp(position, 0, getPartCount());
  }
  auto bar = std::make_unique<ElementOps>(model, graphics, TextHelpers::normalizeFraction(timeSignatureText));
  for (int row = 0; row < rows.itemCount(); ++row) bar->insertRecord(row);
  // A provisional width, which a layout replaces; it stays in use for a bar inserted without one.
  if (const ElementRecord* first = bar->getRecord(0)) bar->width = first->width;
  if (layOut) layoutBar(*bar);
  bars_.insert(bars_.begin() + position, std::move(bar));
  placeBarsFrom(position);
  return position;
}

// Copies the time signature of the bar before. Without such a bar, as at position 0, nothing is
// inserted and the position comes back unchanged.
int ElementReader::insertPartLike(int position) {
  const ElementOps* before = getPart(position - 1);
  if (before == nullptr) return position;
  return insertPart(position, before->timeSignature.text);
}

// Leaves the layout to the caller, which must run it before the bar's sizes are read.
int ElementReader::insertPartLikeUnlaid(int position) {
  const ElementOps* before = getPart(position - 1);
  if (before == nullptr) return position;
  return insertBar(position, before->timeSignature.text, false);
}

void ElementReader::removePart(int index) {
  // The last remaining bar is never removed here; clearParts is the way to empty the list.
  if (getPart(index) == nullptr || getPartCount() < 2) return;
  bars_.erase(bars_.begin() + index);
  placeBarsFrom(index);
}

void ElementReader::clearParts() {
  bars_.clear();
  changes_.reorderFrom(0);
}

std::vector<std::unique_ptr<ElementOps>> ElementReader::takeParts() {
  // Bars handed over report nowhere: this list may be gone when they change.
  for (const auto& bar : bars_) bar->changes_ = nullptr;
  changes_.reorderFrom(0);
  // Ownership passes to the caller, and this list is left empty and usable.
  return std::exchange(bars_, {});
}

// Bars before the index keep their numbers. After bar 2 of 5 is removed, the old bars 3 and 4
// become 2 and 3.
void ElementReader::placeBarsFrom(int index) {
  changes_.reorderFrom(std::max(index, 0));
  for (std::size_t i = static_cast<std::size_t>(std::max(index, 0)); i < bars_.size(); ++i) {
    bars_[i]->changes_ = &changes_;
    bars_[i]->index_ = static_cast<int>(i);
  }
}

// Appends the source's events row by row; rows that only one bar has are left alone. The two must
// be different bars, since appending to the list being read would break the walk. Neither bar is
// laid out here.
void ElementReader::moveBarEvents(ElementOps& source, ElementOps& target) {
  const int shared = std::min(source.cellCount(), target.cellCount());
  for (int row = 0; row < shared; ++row) {
    auto& from = source.getRecord(row)->events;
    auto& to = target.getRecord(row)->events;
    std::move(from.begin(), from.end(), std::back_inserter(to));
    // The moved-from entries are null pointers, so they must not stay in the source.
    from.clear();
  }
}

void ElementReader::layoutBar(ElementOps& bar) const { bar.layout(rows); }

// ---- Row text ----------------------------------------------------------------------

std::vector<ElementRecord*> ElementReader::rowCells(int rowIndex) const {
  std::vector<ElementRecord*> cells;
  cells.reserve(bars_.size());
  for (const auto& bar : bars_) cells.push_back(bar->getRecord(rowIndex));
  return cells;
}

void ElementReader::distributeText(int rowIndex, TextView text) {
  const ItemRecord* row = rows.getItem(rowIndex);
  if (row == nullptr) return;
  // The text can land in any bar of the row, so every bar is laid out again afterwards.
  RowText::distribute(rowCells(rowIndex), text, row->type != 0);
  for (const auto& bar : bars_) layoutBar(*bar);
}

Text ElementReader::collectRowText(int rowIndex) const {
  const ItemRecord* row = rows.getItem(rowIndex);
  if (row == nullptr) return Text();
  const std::vector<ElementRecord*> cells = rowCells(rowIndex);
  const std::vector<const ElementRecord*> readOnly(cells.begin(), cells.end());
  return RowText::collect(readOnly, row->type != 0);
}

// ---- After an import --------------------------------------------------------------

void ElementReader::clearFillerCells() {
  for (const auto& bar : bars_) ElementRecord::clearFillerCells(bar->cells, rows, bar->measureLength);
}

void ElementReader::addImportConnectors() {
  for (int row = 0; row < rows.itemCount(); ++row) {
    if (rows.getItemType(row) != 0) continue;
    // One run serves the whole row and sees its bars in order, so it can carry state across bar
    // lines.
    ImportConnectorRun run(row);
    for (const auto& bar : bars_) run.addBar(bar->cells);
  }
}

void ElementReader::addImportPageMarks() {
  for (const auto& bar : bars_) {
    for (const auto& cell : bar->cells) cell->joinBarLines();
  }
  // Only the first bar's time signature is marked, and an empty list has no front to mark.
  if (!bars_.empty()) bars_.front()->timeSignature.number = TimeSignature::kAlwaysShownNumber;
}

}  // namespace vexnor
