// Drawing one line of bars: the rows one below the other, the bars side by side with the
// line's spread, the events of every cell along their bar by duration. While it draws, it
// writes the final boxes of bars, cells and events for the hit tests; then come the bar
// edges, row group lines, brackets, group parts, bar numbers and the playback marker.
#include <algorithm>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/group_bar_painter.h"
#include "layout/page_renderer.h"
#include "model/document_settings.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/selection_list.h"

namespace vexnor {
namespace {

constexpr ArgbColor kInk = 0xFF000000;
constexpr ArgbColor kHiddenInk = 0xFFCCCCCC;

// A bar's own extent along the line: its aligned columns and its total width. The line's
// spread is what the content width leaves of both over all bars, so a line of bars drawn
// with it fills the content width.
float ownExtent(const ElementOps& bar) { return bar.alignedWidth + bar.width; }
constexpr ArgbColor kMarkerRed = 0xFFFF0000;
constexpr int kSelectedCellTint = 0xFF888888;
constexpr int kIncompleteCellTint = 0xFFFF0000;
constexpr int kOutlineMode = 1;
// The playback marker's stroke in page units at the reference resolution, and how wide its
// hit box reaches to the right, in strokes.
constexpr float kMarkerStroke = 3.1f;
constexpr float kMarkerReach = 60.0f;
// Zero-duration events before and after the event they belong to.
constexpr int kLeadingZero = 1;
constexpr int kTrailingZero = 2;
constexpr int kWholeBarEventKind = 4;
// Rows whose cells are centred vertically on their group.
constexpr int kStaffType = 0;
// Events take no time through a zero duration; a zero spread then keeps every width finite.
float perUnit(float width, int duration) {
  return duration > 0 ? width / static_cast<float>(duration) : 0.0f;
}

}  // namespace

// The state that the steps of one line share, created afresh by each drawBarLine call. The bar
// vectors run in parallel: entry l of barLeft, barWidth and barUnit belongs to bars[l]. rowY is
// the running cursor that drawRow moves down, so the rows have to be drawn in order.
struct PageRenderer::LineDrawing {
  GraphicsHub& hub;
  LayoutLine& line;
  bool highlight;
  int markPosition;
  int timeKey;
  float spacing;
  bool firstLine;
  // The bars of the line in order, as far as they exist, with their x, width and the
  // advance per duration unit inside them.
  std::vector<ElementOps*> bars;
  std::vector<float> barLeft;
  std::vector<float> barWidth;
  std::vector<float> barUnit;
  float lineLeft = 0.0f;
  int lineTop = 0;
  float rowY = 0.0f;
  std::vector<float> rowBase;
  GroupBarPainter normalBars;
  GroupBarPainter smallBars;
  // The head row's anchor y and group height, kept for its sub-rows.
  float anchorY = 0.0f;
  float groupHeight = 0.0f;
  bool markerFound = false;
  float marker = 0.0f;
  float lineBottom = 0.0f;
};

// Works out the bar widths once, draws the rows from top to bottom and then the parts that need
// the finished boxes: edges, row group lines, brackets, group parts, numbers and marker. Returns
// the y of the line's lower end, which is known only after the last row has moved rowY.
float PageRenderer::drawBarLine(GraphicsHub& target, int x, int y, float contentWidth, LayoutLine& line,
                                bool highlight, int markPosition, int timeKey, float spacing,
                                bool firstLine) {
  // The values are matched to the fields by position, so a field added before smallBars needs its
  // value here at the same place. The fields after smallBars start from their own defaults.
  LineDrawing d{target,
                line,
                highlight,
                markPosition,
                timeKey,
                spacing,
                firstLine,
                {},
                {},
                {},
                {},
                0.0f,
                0,
                0.0f,
                {},
                GroupBarPainter(*appState),
                GroupBarPainter(*appState)};
  // The slots outlive this call and their groups are drawn further down, so groups left from an
  // earlier drawing have to go first.
  for (LinePainterSlot& slot : line.slots) slot.boxGroups.clear();
  for (int b = line.firstIndex; b <= line.lastIndex; ++b) {
    ElementOps* bar = reader->getPart(b);
    // Stopping at the first missing bar, rather than skipping it, keeps bars[l] equal to bar
    // firstIndex + l. centreCell counts on that when it looks up the neighbouring bars.
    if (bar == nullptr) break;
    d.bars.push_back(bar);
  }

  const float lineLeftExact = static_cast<float>(x) + line.indent;
  d.lineLeft = static_cast<float>(numbers::toInt(lineLeftExact));
  const float available = contentWidth - (line.indent - line.headerWidthSum);
  // The room per duration unit, shared by the bars in the spread case below. The fixed-width case
  // replaces it bar by bar.
  float unitSpread = perUnit(
      line.spread * static_cast<float>(line.duration) - line.indent - line.headerWidthSum, line.duration);
  const float averageWidth =
      d.bars.empty() ? 0.0f : (contentWidth - line.indent) / static_cast<float>(d.bars.size());
  d.lineTop = numbers::toInt(line.topSpacing + static_cast<float>(y));
  d.rowY = line.topInset + static_cast<float>(d.lineTop);
  // These two hold the range of bars drawn over several lines: the first is set once, while it is
  // still negative, and the last only grows.
  if (firstDrawnBar < 0) firstDrawnBar = line.firstIndex;
  if (lastDrawnBar < line.lastIndex) lastDrawnBar = line.lastIndex;

  // Bar widths do not depend on the row: worked out once for all rows.
  const bool fixedWidths = barsPerLine >= 1 && available / static_cast<float>(barsPerLine) >= averageWidth;
  float barX = d.lineLeft;
  for (ElementOps* bar : d.bars) {
    const int duration = bar->contentLength;
    float w = 0.0f;
    if (fixedWidths) {
      // What the common width leaves after the bar's own extent and tail gap goes to its duration.
      // The width then departs from the average by as much as bar->width departs from the line's
      // mean, and as these differences cancel out, the bars together still fill contentWidth less
      // the indent.
      unitSpread = perUnit(averageWidth - (ownExtent(*bar) + bar->tailGap), duration);
      w = bar->width + averageWidth - line.averageBarWidth;
    } else {
      // The spread leaves out the row-name columns (clefs and names), which each bar gets back;
      // its width holds its time-signature column and its tail gap already.
      w = bar->nameColumn + ownExtent(*bar) + bar->width - line.averageBarWidth +
          static_cast<float>(duration) * unitSpread;
    }
    d.barLeft.push_back(barX);
    d.barWidth.push_back(w);
    // The same departure from the mean goes into the advance, so that the events fill the width.
    // In the fixed case with averageWidth 225, width 40, alignedWidth 60, tailGap 5,
    // averageBarWidth 30 and duration 480, w is 235 and the unit is 120/480 + 10/480. Times 480
    // that is 130, which is 235 less the 105 of extent and gap.
    d.barUnit.push_back(unitSpread + perUnit(bar->width - line.averageBarWidth, duration));
    barX += w;
  }

  // Bounds and link marks live in the model and still hold the last drawing's values, so they are
  // reset for the whole line before the first row is drawn.
  for (ElementOps* bar : d.bars) {
    bar->openingGroup.resetBounds();
    bar->closingGroup.resetBounds();
    for (const auto& cell : bar->cells) {
      for (const auto& node : cell->events) {
        for (const auto& part : node->parts) part->resetLinkMarks();
      }
    }
  }

  // One entry per slot. drawRow returns early for a hidden row and leaves its 0, which the
  // placeBoxes loop below then passes on.
  d.rowBase.assign(static_cast<std::size_t>(line.slotCount()), 0.0f);
  for (int k = 0; k < line.slotCount(); ++k) drawRow(d, k);

  // A loop of its own after the rows, since it takes the rowBase values that drawRow fills in. A
  // bar's cell count and the line's slot count may differ, so the loop stops at the smaller one.
  for (std::size_t l = 0; l < d.bars.size(); ++l) {
    ElementOps& bar = *d.bars[l];
    for (int r = 0; r < bar.cellCount() && r < line.slotCount(); ++r) {
      const ItemRecord* item = rows->getItem(r);
      if (item != nullptr)
        bar.getRecord(r)->placeBoxes(*item, bar.closingGroup.symbolPart, bar.openingGroup.symbolPart,
                                     d.rowBase[static_cast<std::size_t>(r)]);
    }
  }

  // Needed before drawBarEdges, which copies it into the bars' boxes as their lower end.
  d.lineBottom = line.bottomInset + d.rowY;
  drawBarEdges(d);
  for (int k = 0; k < line.slotCount(); ++k) {
    const LinePainterSlot& slot = line.slots[static_cast<std::size_t>(k)];
    if (slot.visible && rows->getItem(k) != nullptr)
      line.drawContent(*reader, *rows, *appState, k, highlight);
  }
  target.setColor(kInk);
  for (LinePainterSlot& slot : line.slots) {
    target.setStrokeWidth(slot.boxGroups.strokeWidth);
    // Groups are numbered from 1, so the last one is groupCount() itself.
    for (int g = 1; g <= slot.boxGroups.groupCount(); ++g) slot.boxGroups.drawGroupLines(target, g);
  }
  drawBracketsOverBars(line);
  for (std::size_t l = 0; l < d.bars.size(); ++l) {
    ElementOps& bar = *d.bars[l];
    // The closing group's parts are also given the bar's left edge, not its right one.
    const float bx = bar.secondBox.x1;
    for (ElementGroup* group : {&bar.openingGroup, &bar.closingGroup}) {
      group->drawAbovePart(target, bx, scale, highlight);
      group->drawBelowPart(target, bx, scale, highlight);
      group->drawExtraParts(target, bx, scale, highlight);
    }
  }
  drawBarNumbers(d);
  for (ElementOps* bar : d.bars) {
    bar->secondBox.y1 = static_cast<float>(d.lineTop);
    bar->secondBox.y2 = d.lineBottom;
  }
  drawMarker(d);
  return d.lineBottom;
}

// Draws row k and moves d.rowY past it. The events come first, as they fill the two bar painters
// and set the boxes; then the spans above and below, and last the group bars.
void PageRenderer::drawRow(LineDrawing& d, int k) {
  const LinePainterSlot& slot = d.line.slots[static_cast<std::size_t>(k)];
  const ItemRecord* item = rows->getItem(k);
  // A hidden row takes no height, but its cells still get an empty box at their bar's left edge.
  // Otherwise the hit tests would meet the box of an earlier drawing.
  if (!slot.visible || item == nullptr) {
    for (std::size_t l = 0; l < d.bars.size(); ++l) {
      if (ElementRecord* cell = d.bars[l]->getRecord(k); cell != nullptr)
        cell->box.set(d.barLeft[l], d.rowY, d.barLeft[l], d.rowY);
    }
    return;
  }

  const bool keepFirstGap = settings != nullptr && settings->value24 != 0;
  // The gap above the first visible row of the first line is dropped unless value24 is set, and
  // d.spacing is left out with it.
  const bool gapDropped = !keepFirstGap && d.firstLine && k == d.line.firstVisibleRow;
  const float g = gapDropped ? 0.0f : slot.groupSpacing;
  const bool subRow = item->kind == ItemRecord::kSubRowKind;
  // A sub-row adds no gap of its own. It is drawn at anchorY, which stays at its head's y, except
  // that a kStaffType sub-row with content stands below the head and takes the current rowY as its
  // anchor.
  d.rowY = subRow ? d.rowY : d.rowY + g + slot.extraSpace1;
  if (item->groupId <= 0 && !gapDropped) d.rowY += d.spacing;
  if (!subRow) {
    d.anchorY = d.rowY;
    d.groupHeight = slot.groupHeight;
  } else if (item->type == kStaffType && !slot.allEmpty) {
    d.anchorY = d.rowY;
  }

  float& rowBase = d.rowBase[static_cast<std::size_t>(k)];
  // Everything below the row's upper extent: the body and the spans under it. drawBarLine and
  // placeCell read it again through d.rowBase, so it is set before the bars are drawn.
  rowBase = slot.bodyHeight + slot.spanLayout.belowHeight;
  d.normalBars.reset(slot.aboveExtent, rowBase, false);
  d.smallBars.reset(slot.aboveExtent, rowBase, true);
  // Together with the gap and extraSpace1 added above and lineRowSpacing added at the end, this
  // has the same terms as the height in measureRows. A term added to one sum belongs in the other
  // too, or the drawn rows drift away from the measured line height.
  const float rowAdvance = rowBase + slot.aboveExtent + slot.topMargin + slot.bottomMargin + slot.extraSpace2;

  drawRowBars(d, k, *item, slot);

  const bool shownFor = item->isShownFor(d.highlight);
  // Works on the items that drawRowBars has just put into the painters, so it has to follow that
  // call and precede drawGroups.
  d.normalBars.linkItems(*item);
  d.smallBars.linkItems(*item);
  d.hub.setColor(shownFor ? kInk : kHiddenInk);

  // One request serves all drawSpans calls of the row; between them only baseY, above and pass
  // change.
  SpanDrawing request;
  request.hub = &d.hub;
  request.appState = appState;
  request.reader = reader;
  request.rows = rows;
  request.shapes = spanShapes;
  request.settings = settings;
  request.firstBar = d.line.firstIndex;
  request.lastBar = d.line.lastIndex;
  request.lineLeft = d.lineLeft;
  // Reads the boxes' x values that placeCell has just written for this row, so it cannot move
  // above drawRowBars.
  request.lineWidth = d.bars.empty() ? 0.0f : d.bars.back()->secondBox.x2 - d.bars.front()->secondBox.x1;
  request.lineSetting = spanLineSetting;
  request.scale = scale;
  request.showHidden = d.highlight;
  request.rowType = item->type;
  request.rowKind = item->kind;
  request.showFillers = shownFor;
  const bool negativeRow = ItemRecord::isNegativeType(item->type);
  // With value13 set, the lower spans start under the row's lower extent: with aboveExtent 20 and
  // belowExtent 12 they start at 32 instead of 20.
  const float belowBase =
      settings != nullptr && settings->value13 != 0 ? slot.aboveExtent + slot.belowExtent : slot.aboveExtent;
  SpanLayout& spans = d.line.slots[static_cast<std::size_t>(k)].spanLayout;
  request.baseY = slot.aboveExtent;
  request.above = true;
  request.pass = 0;
  if (request.shapes != nullptr) spans.drawSpans(request);
  request.baseY = belowBase;
  request.above = false;
  // For negative types the lower spans are split over two passes: pass 1 here, and pass 2 after
  // the group bars, so that its output lies over them.
  request.pass = negativeRow ? 1 : 0;
  if (request.shapes != nullptr) spans.drawSpans(request);

  // drawRowBars leaves this switch as its last cell had it. If that cell was hidden, the group
  // bars of the whole row would be lost.
  d.hub.setDrawingEnabled(true);
  d.normalBars.drawGroups(d.hub, *item);
  d.smallBars.drawGroups(d.hub, *item);
  if (negativeRow && request.shapes != nullptr) {
    request.pass = 2;
    spans.drawSpans(request);
  }

  // The other sub-rows share their head's place, so only the head moves the cursor for them.
  if (!subRow || (item->type == kStaffType && !slot.allEmpty)) d.rowY += rowAdvance + slot.lineRowSpacing;
}

// What the steps of one row's bars share.
struct PageRenderer::RowDrawing {
  int k = 0;
  const ItemRecord& item;
  const LinePainterSlot& slot;
  bool shownFor = false;
  bool negativeRow = false;
  // The row's y before centring, and whether its cells are centred on their group.
  float rowY0 = 0.0f;
  bool centred = false;
  // The summed row sizes of the line's rows, for the group widths of the centring.
  std::vector<float> rowSizes{};
  // The running time position along the row, carried from bar to bar and compared with
  // markPosition.
  std::int64_t time = 0;
  // The last cell met, whose rightCentring can only be set once the next cell's offset is known.
  ElementRecord* previousCell = nullptr;
};

void PageRenderer::drawRowBars(LineDrawing& d, int k, const ItemRecord& item, const LinePainterSlot& slot) {
  RowDrawing r{.k = k, .item = item, .slot = slot};
  r.shownFor = item.isShownFor(d.highlight);
  r.negativeRow = ItemRecord::isNegativeType(item.type);
  // The row's line spacing lies above its cells, although drawRow adds it to rowY only after the
  // row.
  r.rowY0 = slot.lineRowSpacing + d.anchorY;
  r.centred =
      item.type == kStaffType && (item.kind == ItemRecord::kHeadKind || item.kind == ItemRecord::kSubRowKind);
  for (const LinePainterSlot& s : d.line.slots) r.rowSizes.push_back(s.rowHeight);
  r.time = d.timeKey;
  for (std::size_t l = 0; l < d.bars.size(); ++l) {
    ElementOps& bar = *d.bars[l];
    ElementRecord* cell = bar.getRecord(k);
    if (cell == nullptr) continue;
    // With highlight on, hidden bars and cells are drawn as well. With it off they still run
    // through the steps below with drawing disabled, because their boxes and their share of r.time
    // are needed.
    const bool drawCell = d.highlight || (bar.hidden != 1 && cell->hidden != 1);
    d.hub.setDrawingEnabled(drawCell);
    d.normalBars.enabled = drawCell;
    d.smallBars.enabled = drawCell;
    // Comes before previousCell is replaced, since it compares the two cells, and before
    // placeCell, which reads the cell.rowY it sets.
    centreCell(d, r, l, *cell);
    r.previousCell = cell;
    const float contentX = placeCell(d, r, l, *cell);
    drawCellEvents(d, r, l, *cell, contentX);
  }
}

// The group's size in one bar, counting which of its cells are empty. The 0 for a missing bar
// tells centreCell that there is no neighbour to compare with.
float PageRenderer::groupWidthIn(const RowDrawing& r, const ElementOps* bar) const {
  if (bar == nullptr) return 0.0f;
  std::vector<bool> empty;
  for (const auto& cell : bar->cells) empty.push_back(cell->isEmpty);
  return rows->groupWidth(r.rowSizes, empty, r.k);
}

// Centres the cell on its group and records how much further in each neighbour sits. With
// groupHeight 100 and a group of 60 in this bar the offset is 20. If the previous cell's offset is
// 5, its rightCentring becomes 15 and this cell's leftCentring max(0, 5 - 20), which is 0.
void PageRenderer::centreCell(const LineDrawing& d, const RowDrawing& r, std::size_t l, ElementRecord& cell) {
  const float h = d.groupHeight;
  const int barIndex = d.line.firstIndex + static_cast<int>(l);
  // The cell keeps its values between drawings, so these are set back before the early return for
  // rows that are not centred.
  cell.leftCentring = 0.0f;
  cell.rightCentring = 0.0f;
  cell.rowY = r.rowY0;
  const float e = r.centred ? groupWidthIn(r, d.bars[l]) : 0.0f;
  if (!(e > 0.0f)) return;
  const float o = (h - e) / 2.0f;
  cell.centringOffset = o;
  cell.rowY = r.rowY0 + o;
  if (r.previousCell != nullptr) {
    r.previousCell->rightCentring = std::max(0.0f, o - r.previousCell->centringOffset);
    cell.leftCentring = std::max(0.0f, r.previousCell->centringOffset - o);
  }
  // The first bar's left neighbour stands on the line before, so it comes from the reader and not
  // from d.bars. The last bar's right neighbour is found the same way below.
  if (l == 0) {
    const float before = groupWidthIn(r, reader->getPart(barIndex - 1));
    if (before > 0.0f) cell.leftCentring = std::max(0.0f, (h - before) / 2.0f - o);
  }
  if (l + 1 == d.bars.size()) {
    const float after = groupWidthIn(r, reader->getPart(barIndex + 1));
    if (after > 0.0f) cell.rightCentring = std::max(0.0f, (h - after) / 2.0f - o);
  }
}

// Sets the bar's x extent and the cell's box, tints the cell on screen, and returns the x where
// the bar's content starts, after its opening group, time signature and name columns.
float PageRenderer::placeCell(LineDrawing& d, const RowDrawing& r, std::size_t l, ElementRecord& cell) {
  ElementOps& bar = *d.bars[l];
  const LinePainterSlot& slot = r.slot;
  const float w = d.barWidth[l];
  const float barX = d.barLeft[l];
  const float rowBase = d.rowBase[static_cast<std::size_t>(r.k)];
  // Only x is known while the rows are drawn, so the old y values are kept until drawBarEdges sets
  // them.
  bar.secondBox.set(barX, bar.secondBox.y1, barX + w, bar.secondBox.y2);
  const float contentX = barX + bar.openingGroup.getExtraWidth() + bar.timeSignatureColumn + bar.nameColumn;
  const bool labelInContent = !bar.label.hidden && bar.labelWidth > 0.0f;
  const bool labelAtStart = labelInContent && bar.label.position == 0;
  float cellLeft = contentX + bar.tailGap;
  if (!labelAtStart) cellLeft += bar.labelWidth;
  const float rowY = cell.rowY;
  cell.box.set(cellLeft, rowY, barX + w - bar.closingGroup.getExtraWidth(),
               rowY + slot.aboveExtent + rowBase + slot.topMargin + slot.bottomMargin);

  // The tints are screen aids for editing, so other targets do not get them.
  if (d.hub.targetType() == GraphicsHub::kScreenTarget) {
    if (d.highlight && r.shownFor) cell.box.drawTinted(d.hub, kSelectedCellTint);
    // A cell counts as incomplete when its events' durations do not add up to measureLength. Bars
    // without a measureLength, exempt cells and bars with markIncomplete off are not tinted.
    std::int64_t summed = 0;
    for (const auto& node : cell.events) summed += node->effectiveDuration;
    if (bar.measureLength > 0 && summed != bar.measureLength && !cell.checkExempt && bar.markIncomplete == 1)
      cell.box.drawTinted(d.hub, kIncompleteCellTint);
  }
  return contentX;
}

// Lays the timed events out from left to right and packs the zero-duration ones around the timed
// event they belong to. Boxes are set for each placed event even where drawOne draws nothing, as
// the hit tests need them.
void PageRenderer::drawCellEvents(LineDrawing& d, RowDrawing& r, std::size_t l, ElementRecord& cell,
                                  float contentX) {
  ElementOps& bar = *d.bars[l];
  const LinePainterSlot& slot = r.slot;
  const float unit = d.barUnit[l];
  const float rowY = cell.rowY;
  const bool labelInContent = !bar.label.hidden && bar.labelWidth > 0.0f;
  // A note's octave dots are drawn with its name, where its baseline is known; the row's top
  // is no place for them.
  const auto drawOne = [&](LayoutNode& event, float at) {
    if (!r.negativeRow || cell.checkExempt || !r.shownFor) return;
    d.hub.setColor(kInk);
    GroupBarPainter& painter = event.zeroDuration != 0 ? d.smallBars : d.normalBars;
    event.buildStemRecord(false, 1, r.item.lineHeight, at, r.item.type, painter);
  };

  // A line's first bar drops its leading space unless it stands first on its line.
  const float lead = l == 0 && bar.linePosition != 0 ? 0.0f : bar.leadGap;
  float evX = lead + contentX + bar.tailGap;
  int inBar = 0;
  const int count = static_cast<int>(cell.events.size());
  bool firstEvent = true;
  for (int m = 0; m < count; ++m) {
    LayoutNode& node = *cell.events[static_cast<std::size_t>(m)];
    // Placed further down, together with the timed event next to it.
    if (node.zeroDuration != 0) continue;
    // The label goes before the event that starts exactly at its position and pushes that event
    // and the later ones right by labelWidth. At the bar's start it ignores the lead gap.
    if (labelInContent && bar.label.position == inBar) {
      bar.label.shown = true;
      bar.label.x = inBar == 0 ? contentX + bar.tailGap : evX;
      evX += bar.labelWidth;
    }
    evX += node.columnOffset;
    const std::int64_t end = r.time + node.effectiveDuration;
    // The event's time range includes its start but not its end: position 480 belongs to the event
    // from 480 to 960, not to the one ending there. When several rows have a match, the rightmost
    // x wins. A negative markPosition means no marker.
    if (d.markPosition >= 0 && d.markPosition >= r.time && d.markPosition < end &&
        (!d.markerFound || evX > d.marker)) {
      d.marker = evX;
      d.markerFound = true;
    }
    r.time = end;
    inBar += node.effectiveDuration;
    // In bars after the line's first, the first event moves left by half the difference of its two
    // head extents, and the events after it follow. With extents of 14 and 8 that is 3.
    if (firstEvent && l > 0) evX -= (node.headExtent - node.headExtent2) / 2.0f;
    firstEvent = false;
    if (node.eventKind == kWholeBarEventKind || node.valueCode == LayoutNode::kDefaultLengthCode)
      evX = cell.box.centerX() - node.width / 2.0f;
    // The event's own width plus its share of the spread: width 12, duration 480 and unit 0.25
    // give 132.
    const float advance = node.width + static_cast<float>(node.effectiveDuration) * unit;
    node.box.set(evX, rowY + slot.topMargin, evX + advance, cell.box.y2);
    drawOne(node, evX);
    const float eventX = evX;
    evX += advance;

    // Zero-duration neighbours: leading ones packed to the event's left, trailing ones to
    // its right after half a gap.
    float leftX = eventX;
    // Walks backwards, so the nearest leading event touches the main one. With eventX 100 and
    // widths 8 and then 6, the boxes are 92 to 100 and 86 to 92. evX is not changed, so they take
    // no room of their own.
    for (int j = m - 1; j >= 0; --j) {
      LayoutNode& before = *cell.events[static_cast<std::size_t>(j)];
      if (before.zeroDuration != kLeadingZero) break;
      leftX -= before.width;
      before.box.set(leftX, rowY + slot.topMargin, leftX + before.width, cell.box.y2);
      drawOne(before, leftX);
    }
    // Starts after the event's bare width, not its advance, so the trailing events lie within the
    // event's own stretch.
    float rightX = eventX + node.width + appState->zoom.load() / 2.0f;
    bool trailing = false;
    for (int j = m + 1; j < count; ++j) {
      LayoutNode& after = *cell.events[static_cast<std::size_t>(j)];
      if (after.zeroDuration != kTrailingZero) break;
      after.box.set(rightX, rowY + slot.topMargin, rightX + after.width, cell.box.y2);
      drawOne(after, rightX);
      rightX += after.width;
      trailing = true;
    }
    // Ends the small group here, so that the leading events of the next timed event are not joined
    // to it. The painter may hold no item, as drawOne can return without adding one.
    if (trailing) {
      if (StemItem* lastSmall = d.smallBars.lastItem(); lastSmall != nullptr) lastSmall->groupBreak = 1;
    }
    // leftX and rightX have moved past the zero-duration events by now, so the texts stand outside
    // them.
    if (!r.negativeRow) {
      if (node.hasFirstSubText()) node.drawFirstSubText(d.hub, leftX, rowY);
      if (node.hasSecondSubText()) node.drawSecondSubText(d.hub, rightX, rowY);
    }
  }
}

// Completes the bars' boxes with their y extent and draws the start edge (0) and the end edge (1)
// of each bar. Where two neighbours' styles form a repeat join, both touching edges are flagged as
// joined.
void PageRenderer::drawBarEdges(const LineDrawing& d) {
  const int count = static_cast<int>(d.bars.size());
  for (int l = 0; l < count; ++l) {
    ElementOps& bar = *d.bars[static_cast<std::size_t>(l)];
    bar.secondBox.y1 = static_cast<float>(d.lineTop);
    bar.secondBox.y2 = d.lineBottom;
    BarEdgeFlags start;
    start.highlight = d.highlight;
    start.joined =
        count > 1 && l > 0 &&
        ElementGroup::isRepeatJoin(d.bars[static_cast<std::size_t>(l - 1)]->closingGroup.effectiveStyle,
                                   bar.openingGroup.effectiveStyle);
    bar.drawBar(d.hub, 0, *rows, false, 0.0f, 0.0f, start);
    // The line's last bar closes the line with its end edge too: a line of bars ends on its
    // bar line, and nothing after it on the line joins it.
    BarEdgeFlags end;
    end.highlight = d.highlight;
    // The index test comes first, so the last bar does not reach past the end of the vector.
    end.joined = l + 1 < count && ElementGroup::isRepeatJoin(
                                      bar.closingGroup.effectiveStyle,
                                      d.bars[static_cast<std::size_t>(l + 1)]->openingGroup.effectiveStyle);
    bar.drawBar(d.hub, 1, *rows, false, 0.0f, 0.0f, end);
  }
}

// A negative interval, or no settings, draws no numbers; 0 numbers just the line's first bar;
// above 0, the multiples are numbered, so 4 gives bars 4, 8 and 12. Each case also needs the bar's
// showNumber.
void PageRenderer::drawBarNumbers(const LineDrawing& d) {
  const int interval = settings != nullptr ? settings->value6 : -1;
  for (std::size_t l = 0; l < d.bars.size(); ++l) {
    ElementOps& bar = *d.bars[l];
    if (bar.showNumber != 1 || interval < 0) continue;
    const bool shown = interval > 0 ? numbers::remainder(bar.barNumber, interval) == 0 : l == 0;
    if (!shown) continue;
    const float x = l == 0 ? d.lineLeft : bar.secondBox.x1;
    bar.openingGroup.drawNumberPart(d.hub, x, bar.barNumber, scale, d.highlight);
  }
  // The letters do not depend on the number interval, hence a loop of their own.
  for (ElementOps* bar : d.bars) {
    if (bar->markFlag == 1)
      bar->openingGroup.drawLetterPart(d.hub, bar->secondBox.x1, bar->markNumber, scale, d.highlight);
  }
}

// Draws the playback marker from the top of the first visible row to the bottom of the last one,
// at the x that drawCellEvents found, and stores its box for the selection.
void PageRenderer::drawMarker(const LineDrawing& d) {
  if (!d.markerFound || d.bars.empty()) return;
  const LayoutLine& line = d.line;
  const ElementOps& last = *d.bars.back();
  const ElementRecord* topCell = last.getRecord(line.firstVisibleRow);
  const ElementRecord* bottomCell = last.getRecord(line.lastVisibleRow);
  if (topCell == nullptr || bottomCell == nullptr) return;
  const float top = topCell->box.y1;
  const float bottom = bottomCell->box.y2 + line.bottomInset;
  // With a uiScaleBase of 96 this is 96 * 3.1 / 240, or 1.24.
  const float stroke = static_cast<float>(appState->uiScaleBase) * kMarkerStroke / 240.0f;
  d.hub.setColor(kMarkerRed);
  d.hub.setPaintMode(kOutlineMode);
  d.hub.setStrokeWidth(stroke);
  d.hub.drawLine(d.marker, top, d.marker, bottom);
  if (selection != nullptr) {
    // The stored box is in zoomed coordinates: at a drawing zoom of 150 the factor is 1.5. The
    // reach to the right is added without the zoom.
    const float f = drawingZoom() / 100.0f;
    selection->playbackBox.set(f * d.marker, f * top, f * d.marker + kMarkerReach * stroke, f * bottom);
  }
}

}  // namespace vexnor
