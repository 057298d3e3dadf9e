/*
 * Gathers one bar's cells and writes them as document text. The constructor copies the bar-wide
 * values from one measure and leaves the cells to be filled later. Writing builds a temporary
 * model bar, lets the events add themselves to its cells, sets key, count and bar lines, and then
 * has that bar produce the text.
 */
#include "formats/musicxml/imported_bar.h"

#include "formats/musicxml/imported_event.h"
#include "foundation/numbers.h"
#include "layout/element_group.h"
#include "model/element_ops.h"
#include "model/model_texts.h"
#include "model/time_signature.h"

namespace vexnor {

ImportedBar::ImportedBar(const MeasureRecord& first)
    : timeSignature(first.timeSignature),
      keyName(first.keyName),
      keyPosition(first.keyPosition),
      left(first.left),
      right(first.right),
      restCount(first.storedNumber) {}

// A bar with no cells or no events also counts as holding only rests.
bool ImportedBar::holdsOnlyRests() const {
  for (const Cell& cell : cells) {
    for (const ImportedEvent* event : cell.events) {
      if (!event->isRest()) return false;
    }
  }
  return true;
}

void ImportedBar::appendText(Text& out, CommonUtil& state, GraphicsHub& hub) const {
  ElementOps bar(state, hub, timeSignature);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    ElementRecord& cell = *bar.getRecord(bar.insertRecord(static_cast<int>(i)));
    cell.joinBarLines();
    // A cell without events skips the clearing below and stays as joinBarLines left it.
    if (cells[i].events.empty()) continue;
    cell.clearPlaceholders();
    for (const ImportedEvent* event : cells[i].events) event->appendTo(cell);
  }
  if (!keyName.empty()) {
    // The key is repeated once per cell: three cells in G give G three times with two separators
    // between. The cells must already exist, as the label reads this text against them.
    Text keys;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) keys += texts::kKeyRowSeparator;
      keys += keyName;
    }
    // Scaled by the bar's unit length, so position 2 with a unit of 128 becomes 512 / 2 = 256.
    const std::int64_t at = std::int64_t{keyPosition} * bar.timeSignature.unitLength;
    bar.label.readFromText(bar.cells, numbers::formatInt(at) + texts::kKeyListSeparator + keys,
                           bar.timeSignature.unitLength);
  }
  bar.restCount = restCount;
  if (opening) bar.timeSignature.number = TimeSignature::kAlwaysShownNumber;
  bar.openingGroup.barStyle = left.code;
  bar.closingGroup.barStyle = right.code;
  if (!left.text.empty()) bar.openingGroup.setElementText(ElementGroup::kAboveIndex, left.text);
  if (!right.text.empty()) bar.closingGroup.setElementText(ElementGroup::kAboveIndex, right.text);
  bar.appendPropertyText(out);
}

}  // namespace vexnor
