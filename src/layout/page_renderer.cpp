/*
 * Finds what a line of bars is laid out from: its cached record and its index entry. takeLine
 * joins the carried spans, the selected row and the pass's values into one text, which LineCache
 * compares whole, so a difference in any part gives a new line.
 */
#include "layout/page_renderer.h"

#include "foundation/numbers.h"
#include "layout/layout_texts.h"
#include "model/element_builder.h"
#include "model/index_table.h"
#include "model/selection_list.h"

namespace vexnor {
Text PageRenderer::outsideKeyOf(int first, int last, const LayoutLine* previous) const {
  Text key;
  if (previous != nullptr) {
    for (const LinePainterSlot& slot : previous->slots) {
      key += slot.spanLayout.carriedKinds();
      // Added for a row that carries nothing too, so that the same kinds on another row give a
      // different key.
      key.push_back(texts::kOutsideRowSeparator);
    }
  }
  // A blank row stays shown while the selection is in it.
  const PositionRecord* anchor = selection != nullptr ? selection->getAnchor() : nullptr;
  if (anchor != nullptr && anchor->barIndex >= first && anchor->barIndex <= last) {
    key.push_back(texts::kOutsideSelectionMarker);
    key += numbers::formatInt(anchor->rowIndex);
  }
  return key;
}

std::shared_ptr<LayoutLine> PageRenderer::takeLine(int key, int first, int last, float top,
                                                   const LayoutLine* previous, TextView passInputs) {
  const int rowCount = rows != nullptr ? rows->itemCount() : 0;
  Text outside = outsideKeyOf(first, last, previous);
  outside += passInputs;
  // The request only views outside, which outlives the call; the cache stores its own copy.
  return lineCache.getLine(
      key, *reader, {.first = first, .last = last, .top = top, .rowCount = rowCount, .outsideKey = outside});
}

const IndexEntry* PageRenderer::lineEntry(int key) const {
  if (indexTable == nullptr) return nullptr;
  for (const IndexEntry* entry : indexTable->currentGroup()) {
    if (entry->lineKey == key) return entry;
  }
  return nullptr;
}

}  // namespace vexnor
