// Lines of bars on the view's retained screen go through the kept line drawings: a line
// whose drawing would come out as in the last frame repeats that drawing. The key holds
// what drawBarLine reads: the line and the lines beside it by serial (a line measured again
// is a new line, and a line's drawing looks at the bars next to it), what the layout pass
// sets again on a line it takes over unmeasured, the pass values of its bars, the rows, the
// settings and scales the drawing reads and the drawing's arguments. Like the line cache,
// it relies on an edited bar being laid out again: such a bar keeps its line from being
// repeated until a pass has measured it.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "foundation/common_util.h"
#include "graphics/graphics_hub.h"
#include "layout/page_renderer.h"
#include "layout/value_digest.h"
#include "model/document_settings.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "platform/graphics/retained_draw_surface.h"

namespace vexnor {
namespace {

void addPointer(ValueDigest& d, const void* p) {
  d.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

void addSlot(ValueDigest& d, const LinePainterSlot& s) {
  for (const float v : {s.topMargin, s.bottomMargin, s.groupSpacing, s.extraSpace1, s.extraSpace2,
                        s.lineRowSpacing, s.aboveExtent, s.belowExtent, s.bodyHeight, s.spanAboveHeight,
                        s.rowHeight, s.groupHeight, s.spanLayout.aboveHeight, s.spanLayout.belowHeight}) {
    d.add(v);
  }
  d.add(s.visible);
  d.add(s.hasMarkedCell);
  d.add(s.allEmpty);
}

void addLine(ValueDigest& d, const LayoutLine& line) {
  for (const float v : {line.bottom, line.columnWidth, line.top, line.firstBarHeaderWidth, line.height,
                        line.indent, line.entryIndent, line.headerWidthSum, line.averageBarWidth, line.spread,
                        line.topInset, line.bottomInset, line.topSpacing, line.firstBarLead}) {
    d.add(v);
  }
  for (const int v :
       {line.isTextLine, line.labelMode, line.firstIndex, line.lastIndex, line.restartBar, line.duration,
        line.lineKey, line.firstVisibleRow, line.lastVisibleRow, line.headRowCount, line.slotCount()}) {
    d.add(v);
  }
  for (const LinePainterSlot& slot : line.slots) addSlot(d, slot);
}

void addBar(ValueDigest& d, const ElementOps& bar) {
  d.add(static_cast<std::uint64_t>(bar.serial));
  for (const int v : {bar.barNumber, bar.secondNumber, bar.linePosition, bar.openingGroup.effectiveStyle,
                      bar.closingGroup.effectiveStyle, bar.hidden, bar.showNumber, bar.markFlag,
                      bar.markNumber, bar.cellCount()}) {
    d.add(v);
  }
  for (const float v : {bar.nameColumn, bar.timeSignatureColumn, bar.labelWidth, bar.labelWidthSecond,
                        bar.leadGap, bar.width, bar.alignedWidth}) {
    d.add(v);
  }
  for (int r = 0; r < bar.cellCount(); ++r) {
    const ElementRecord& cell = *bar.getRecord(r);
    d.add(TextView(cell.nameText));
    d.add(cell.nameWidth);
    d.add(cell.nameHeight);
    d.add(cell.hidden);
    d.add(cell.isEmpty);
  }
}

}  // namespace

std::uint64_t PageRenderer::neighbourLineSerial(int pageIndex, std::size_t lineIndex, int step) const {
  int p = pageIndex;
  auto l = static_cast<std::ptrdiff_t>(lineIndex) + step;
  while (p >= 0 && p < static_cast<int>(pages.size())) {
    const auto& lines = pages[static_cast<std::size_t>(p)].lines;
    for (; l >= 0 && l < static_cast<std::ptrdiff_t>(lines.size()); l += step) {
      const LayoutLine& line = *lines[static_cast<std::size_t>(l)];
      if (line.isTextLine == 0) return line.serial;
    }
    p += step;
    if (p >= 0 && p < static_cast<int>(pages.size()))
      l = step > 0 ? 0 : static_cast<std::ptrdiff_t>(pages[static_cast<std::size_t>(p)].lines.size()) - 1;
  }
  return 0;
}

std::optional<LineDrawingCache::Key> PageRenderer::keptLineKey(int pageIndex, std::size_t lineIndex, int x,
                                                               int y, float contentWidth, bool highlight,
                                                               float spacing, bool firstLine) const {
  const LayoutLine& line = *pages[static_cast<std::size_t>(pageIndex)].lines[lineIndex];
  ValueDigest d;
  d.add(x);
  d.add(y);
  d.add(contentWidth);
  d.add(highlight);
  d.add(spacing);
  d.add(firstLine);
  addPointer(d, reader);
  addPointer(d, rows);
  addPointer(d, spanShapes);
  addPointer(d, selection);
  d.add(scale);
  d.add(barsPerLine);
  d.add(spanLineSetting);
  d.add(drawingZoom());
  if (settings != nullptr) {
    d.add(settings->value6);
    d.add(settings->value13);
    d.add(settings->value24);
  }
  if (appState != nullptr) {
    d.add(appState->uiScaleBase);
    d.add(appState->zoom.load());
  }
  for (int r = 0; rows != nullptr && r < rows->itemCount(); ++r) {
    const ItemRecord& row = *rows->getItem(r);
    d.add(static_cast<std::uint64_t>(row.id));
    d.add(row.type);
    d.add(row.kind);
    d.add(static_cast<std::uint64_t>(row.groupId));
    d.add(row.lineHeight);
    d.add(row.isShownFor(highlight));
  }
  addLine(d, line);
  for (int b = line.firstIndex - 1; b <= line.lastIndex + 1; ++b) {
    const ElementOps* bar = reader != nullptr ? reader->getPart(b) : nullptr;
    if (bar == nullptr) {
      d.add(-1);
      continue;
    }
    // Not yet measured on its line since it changed.
    if (bar->relaidOut) return std::nullopt;
    addBar(d, *bar);
  }
  return LineDrawingCache::Key{line.serial, neighbourLineSerial(pageIndex, lineIndex, -1),
                               neighbourLineSerial(pageIndex, lineIndex, 1), d.value()};
}

float PageRenderer::drawBarLineKept(int pageIndex, std::size_t lineIndex, int x, int y, float contentWidth,
                                    bool highlight, int markPosition, int timeKey, float spacing,
                                    bool firstLine) {
  LayoutLine& line = *pages[static_cast<std::size_t>(pageIndex)].lines[lineIndex];
  const RetainedDrawSurface* surface = hub->retainedTarget();
  // A page drawn anywhere else (printed, exported) wrote its own boxes into the bars.
  if (surface == nullptr || !surface->inFrame() || !lineDrawings.drawsOn(*hub)) lineDrawings.clear();
  std::optional<LineDrawingCache::Key> key;
  // The playback marker is found while drawing.
  if (surface != nullptr && surface->inFrame() && markPosition < 0)
    key = keptLineKey(pageIndex, lineIndex, x, y, contentWidth, highlight, spacing, firstLine);
  if (key) {
    if (const std::optional<float> bottom = lineDrawings.repeat(*hub, *key, spanShapes)) {
      if (firstDrawnBar < 0) firstDrawnBar = line.firstIndex;
      if (lastDrawnBar < line.lastIndex) lastDrawnBar = line.lastIndex;
      return *bottom;
    }
  }
  const LineDrawingCache::Recording recording =
      key ? lineDrawings.startRecording(*hub, spanShapes) : LineDrawingCache::Recording{};
  const float bottom =
      drawBarLine(*hub, x, y, contentWidth, line, highlight, markPosition, timeKey, spacing, firstLine);
  if (key) lineDrawings.keep(*hub, recording, *key, bottom, spanShapes);
  return bottom;
}

}  // namespace vexnor
