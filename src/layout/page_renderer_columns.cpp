// Column placement: provisional boxes for the bars, cells and events of every row of a
// measured line with each event's start column, the point parts fitted per row, then the
// per-column needs turned into event offsets and aligned bar widths. A column is a start
// time in duration units from the line's first bar; columns past the arrays are ignored.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "layout/page_renderer.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

// A start column as the event keeps it: durations that run past the int range (a damaged
// document) stay past every array instead of wrapping round.
int storedColumn(std::int64_t column) {
  return static_cast<int>(
      std::clamp<std::int64_t>(column, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void PageRenderer::prepareColumns() {
  std::fill_n(shiftByColumn_.begin(), columnsUsed_, 0.0f);
  std::fill_n(widthByColumn_.begin(), columnsUsed_, 0.0f);
  columnsUsed_ = 0;
  columnShapes_.clear();
}

float PageRenderer::placeColumns(float barWidthSum, float top, LayoutLine& line) {
  prepareColumns();
  const int first = line.firstIndex;
  const int last = line.lastIndex;
  rowBase_.assign(static_cast<std::size_t>(line.slotCount()), 0.0f);

  // The line's top spacing enters twice, as the line drawing places the rows.
  float y = top + line.topSpacing;
  y = y + line.topInset;
  y = y + line.topSpacing;
  for (int i = 0; i < line.slotCount(); ++i) y = placeRow(i, barWidthSum, y, line);
  if (last < first) return 0.0f;
  return alignBars(first, last);
}

float PageRenderer::placeRow(int row, float barWidthSum, float y, LayoutLine& line) {
  LinePainterSlot& s = line.slots[static_cast<std::size_t>(row)];
  const float above = s.aboveExtent < s.spanAboveHeight ? s.spanAboveHeight : s.aboveExtent;
  float& rowBase = rowBase_[static_cast<std::size_t>(row)];
  rowBase = s.spanLayout.belowHeight + s.belowExtent;
  const float rowTop = y + above;
  const float eventTop = y + s.topMargin;
  float eventBottom = rowTop + rowBase;
  eventBottom += s.topMargin;
  const float cellBottom = eventBottom + s.bottomMargin;

  float x = barWidthSum;
  std::int64_t column = 0;
  for (int b = line.firstIndex; b <= line.lastIndex; ++b) {
    ElementOps* bar = reader->getPart(b);
    if (bar == nullptr) break;
    const float bw = bar->width;
    bar->alignedWidth = 0.0f;
    if (ElementRecord* cell = bar->getRecord(row); cell != nullptr) {
      bar->secondBox.x1 = x;
      bar->secondBox.x2 = x + bw;
      bar->secondBox.isSet = true;
      const float g1 = bar->openingGroup.width;
      const float cx = x + g1 + bar->timeSignatureColumn;
      const float pad = bar->tailGap;
      cell->box.set(cx + pad, y, cx + bw - g1 - bar->closingGroup.width, cellBottom);
      // A line's first bar drops its leading space unless it stands first on its line.
      float ex = b == line.firstIndex && bar->linePosition != 0 ? cx + pad : cx + bar->leadGap + pad;
      std::int64_t col = column;
      for (const auto& owned : cell->events) {
        LayoutNode& node = *owned;
        if (node.zeroDuration != 0) continue;
        node.startColumn = storedColumn(col);
        if (node.startColumn >= 0 && node.startColumn < kColumnCount)
          columnsUsed_ = std::max(columnsUsed_, node.startColumn + 1);
        node.box.set(ex, eventTop, ex + node.width, eventBottom);
        ex += node.width;
        col += node.effectiveDuration;
      }
    }
    column += bar->contentLength;
    x += bw;
  }

  // The arrays reach every column placed so far: a row's fitted parts stand at its events'
  // columns. They grow only as far as the longest line needs.
  if (const auto used = static_cast<std::size_t>(columnsUsed_); shiftByColumn_.size() < used) {
    shiftByColumn_.resize(used, 0.0f);
    widthByColumn_.resize(used, 0.0f);
  }
  std::array<float, 2> extents{};
  s.spanLayout.fitPointParts(shiftByColumn_, widthByColumn_, *reader, columnShapes_, *rows, *appState,
                             line.firstIndex, above, true, rowBase_, extents);
  s.spanLayout.fitPointParts(shiftByColumn_, widthByColumn_, *reader, columnShapes_, *rows, *appState,
                             line.firstIndex, above + s.belowExtent, false, rowBase_, extents);

  float next = y + above;
  next += rowBase;
  next += s.topMargin;
  next += s.bottomMargin;
  return next;
}

float PageRenderer::alignBars(int first, int last) {
  // Each column's needs are counted once per cell: the first event collects the columns from
  // the bar's start up to its own start, each later one those after the previous start. A
  // column without a shift or a width adds nothing, so only the needed columns are walked.
  neededColumns_.clear();
  for (int t = 0; t < columnsUsed_; ++t) {
    const auto at = static_cast<std::size_t>(t);
    if (!(shiftByColumn_[at] == 0.0f) || !(widthByColumn_[at] == 0.0f)) neededColumns_.push_back(t);
  }
  std::int64_t column = 0;
  float total = 0.0f;
  for (int b = first; b <= last; ++b) {
    ElementOps* bar = reader->getPart(b);
    if (bar == nullptr) break;
    bar->alignedWidth = 0.0f;
    float rowMax = 0.0f;
    float lastNeg = 0.0f;
    for (const auto& cell : bar->cells) {
      float pos = 0.0f;
      float neg = 0.0f;
      std::int64_t c = column;
      for (const auto& owned : cell->events) {
        LayoutNode& node = *owned;
        if (node.zeroDuration != 0) continue;
        const std::int64_t e = node.startColumn;
        float shift = 0.0f;
        float pull = 0.0f;
        if (e >= c) {
          // Columns past the arrays hold no needs.
          const std::int64_t end = std::min<std::int64_t>(e, kColumnCount - 1);
          auto needed =
              std::lower_bound(neededColumns_.begin(), neededColumns_.end(), std::max<std::int64_t>(c, 0));
          for (; needed != neededColumns_.end() && *needed <= end; ++needed) {
            const auto t = static_cast<std::size_t>(*needed);
            const float width = widthByColumn_[t];
            shift += shiftByColumn_[t];
            if (width > 0.0f) shift += width;
            if (width < 0.0f) pull += width;
          }
        }
        c = e + 1;
        node.columnOffset = shift + pull;
        pos += shift;
        neg += pull;
      }
      rowMax = std::max(rowMax, pos);
      lastNeg = neg;
    }
    bar->alignedWidth = rowMax + lastNeg;
    column += bar->contentLength;
    total += bar->alignedWidth;
  }
  return total;
}

}  // namespace vexnor
