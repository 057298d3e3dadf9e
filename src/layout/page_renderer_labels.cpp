// The row labels drawn at a line's start and the line's left indent. Runs for every line of
// bars, measured or taken from the cache, since the labels depend on the line before.
#include <array>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/page_renderer.h"
#include "model/document_settings.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/index_entry.h"
#include "model/item_record.h"
#include "model/text_block_list.h"

namespace vexnor {
namespace {

// Label modes of selectText: the row's full label, and its short one.
constexpr int kFullLabel = 0;
constexpr int kShortLabel = -1;
// The settings' label mode that keeps the short labels on every line.
constexpr int kAlwaysShortLabels = 1;
constexpr float kMillimetresPerInch = 25.4f;

void clearLabel(ElementRecord& cell) {
  cell.nameText.clear();
  cell.nameWidth = 0.0f;
  cell.nameHeight = 0.0f;
}

// A default name item, which selectText reads in place of a cell's implied one.
struct ImpliedNameItem {
  ElementPainter part{nullptr, nullptr};
  ImpliedNameItem() { ElementRecord::makeDefaultHeaderItem(part, ElementRecord::kNameItem); }
};

// The cell's name item as selectText takes it: the held one, or the stand-in for an implied
// one, unless the row's name is to be synced into it, which makes it the cell's own. None
// where the cell has no name item.
ElementPainter* nameItemFor(ElementRecord& cell, const ItemRecord& row, ImpliedNameItem& standIn) {
  if (ElementPainter* held = cell.nameItem()) return held;
  if (!cell.hasNameItem()) return nullptr;
  if (row.syncName == 1) return &cell.getOrCreateHeaderItem(ElementRecord::kNameItem);
  return &standIn.part;
}

}  // namespace

void PageRenderer::placeLineLabels(int first, int last, int key, LayoutLine& line,
                                   const LayoutLine* previous) {
  line.indent = 0.0f;
  float millimetres = 0.0f;
  if (const IndexEntry* entry = lineEntry(key); entry != nullptr && TextHelpers::isNumber(entry->numberText))
    millimetres = numbers::parseFloat(entry->numberText).value_or(0.0f);
  const float base = appState != nullptr ? static_cast<float>(appState->uiScaleBase) : 0.0f;
  line.entryIndent = millimetres / kMillimetresPerInch * base * scale;

  const bool same = previous != nullptr && previous->visibleRowList == line.visibleRowList;
  const bool alwaysShort = settings != nullptr && settings->labelMode() == kAlwaysShortLabels;
  line.labelMode = 2;
  ElementOps* bar0 = reader->getPart(first);
  ElementRecord* lastLabelled = nullptr;
  ImpliedNameItem standIn;
  for (int i = 0; i < rows->itemCount() && textBlocks != nullptr; ++i) {
    ItemRecord& item = *rows->getItem(i);
    const LinePainterSlot* slot = line.slot(i);
    const bool visible = slot != nullptr && slot->visible;
    ElementRecord* cell = bar0 != nullptr ? bar0->getRecord(i) : nullptr;
    if (cell != nullptr) {
      clearLabel(*cell);
      ElementPainter* nameItem = nameItemFor(*cell, item, standIn);
      int mode = kShortLabel;
      if (nameItem != nullptr && !same && !alwaysShort) {
        line.labelMode = 0;
        mode = kFullLabel;
      }
      std::array<float, 2> size{};
      Text label = item.selectText(*textBlocks, nameItem, true, size, mode);
      if (label == texts::kHiddenLabelText) label.clear();
      if (!label.empty() && label != texts::kNoLabelText) {
        if (visible && size[0] > line.indent) line.indent = size[0];
        cell->nameText = std::move(label);
        cell->nameWidth = size[0];
        cell->nameHeight = size[1];
        if (visible) lastLabelled = cell;
      }
    }
    labelLaterBars(first, last, i);
  }

  if (line.headRowCount == 1 && rows->filterActive) {
    line.indent = 0.0f;
    if (lastLabelled != nullptr) lastLabelled->nameText.clear();
  }
  if (line.indent > 0.0f) line.indent += rows->labelGap;
  line.indent = line.entryIndent + line.indent;
}

void PageRenderer::labelLaterBars(int first, int last, int row) const {
  ItemRecord& item = *rows->getItem(row);
  ImpliedNameItem standIn;
  for (int b = first + 1; b <= last; ++b) {
    ElementOps* bar = reader->getPart(b);
    ElementRecord* cell = bar != nullptr ? bar->getRecord(row) : nullptr;
    if (cell == nullptr) continue;
    clearLabel(*cell);
    ElementPainter* nameItem = nameItemFor(*cell, item, standIn);
    if (nameItem == nullptr) continue;
    std::array<float, 2> size{};
    item.selectText(*textBlocks, nameItem, true, size, kShortLabel);
    cell->nameText = nameItem->nameText;
    cell->nameWidth = size[0];
    cell->nameHeight = size[1];
  }
}

}  // namespace vexnor
