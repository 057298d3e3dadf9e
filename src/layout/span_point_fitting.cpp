// Fitting a band's point parts sideways: the parts of one event move right together until
// every one of them clears the shapes already registered on the line; each event's shift
// carries on to the events after it on the row. The boxes of the fitted parts are
// registered in turn.
#include <algorithm>

#include "foundation/common_util.h"
#include "layout/element_painter.h"
#include "layout/span_layout.h"
#include "layout/span_positions.h"
#include "model/element_builder.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/span_shape_list.h"

namespace vexnor {
namespace {

bool isFittedKind(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 11 || kind == 12; }

bool hasEventLevels(const PositionRecord& p) {
  return p.barIndex >= 0 && p.rowIndex >= 0 && p.eventIndex >= 0;
}

// Both ends lie on the band's row.
bool sameEvent(const SpanEnd& a, const SpanEnd& b) { return a.bar == b.bar && a.event == b.event; }

// Share of the third link list's width that reaches left of the part.
constexpr float kLeftLinkShare = 0.8f;

// Where the current span stands: its cell, row and event.
struct SpanPlace {
  ElementRecord* cell = nullptr;
  const ItemRecord* item = nullptr;
  LayoutNode* event = nullptr;
};

// What the fitting of one band reads and registers into.
struct FitContext {
  ElementReader& reader;
  SpanShapeList& shapes;
  std::span<const float> rowBaseY;
  std::array<float, 2>& extents;
  const Text& filler;
  int firstBar;
  float baseY;
  bool above;
  // The clearance kept around every box.
  float gap;

  // The top of a part of the event at the span's offset.
  float topOf(const LayoutNode& event, const ElementPainter& part, float offset) const {
    return above ? baseY + event.box.y1 - offset : baseY + event.box.y1 + offset - part.bottomExtent;
  }
};

// How far right the event's parts (the band's spans from `first` on that start at it, its
// ends at start and end) must move so that each clears the shapes registered on the line;
// a filler part's box is registered at once.
float eventShift(const FitContext& c, const SpanLayout::Band& band, std::size_t first,
                 const PositionRecord& start, const PositionRecord& end, LayoutNode& event,
                 const SpanPlace& place, float x, float carried) {
  const SpanRecord& span = band[first];
  const ItemRecord& item = *place.item;
  const int row = start.rowIndex;
  float shift = 0.0f;
  for (std::size_t j = first; j < band.size(); ++j) {
    const SpanRecord& member = band[j];
    if (!sameEvent(member.start, span.start) || member.start.part < 0) break;
    const ElementPainter* q = event.getPart(member.start.part);
    if (q == nullptr) continue;
    const float a = q->links0Top(c.topOf(event, *q, member.offset));
    const float reach =
        std::max(kLeftLinkShare * q->links(2).totalWidth, q->links(0).totalWidth) + q->leftWidth;
    float left = x - reach;
    const float boxTop = a + c.gap;
    const float bottom = a + q->bottomExtent + q->links(0).totalHeight + q->links(2).totalHeight;
    float sum = 0.0f;
    float g = 0.0f;
    for (;;) {
      g = c.shapes.overhangInBox(row, left, boxTop, left + reach - c.gap, bottom - c.gap, c.extents);
      if (!(g > 0.0f)) break;
      const float moved = left + g;
      sum += g;
      // A step too small to move the box right would repeat for ever.
      if (!(moved > left)) break;
      left = moved;
    }
    float candidate = g;
    const bool inRowBase = row < static_cast<int>(c.rowBaseY.size());
    if ((item.type <= 0 || member.start.bar == c.firstBar) && inRowBase) {
      const float h = item.lineHeight;
      const float limit = place.cell->box.y2 - c.rowBaseY[static_cast<std::size_t>(row)] -
                          place.cell->spacing2 - h + h / 4.0f + place.cell->verticalOffset;
      if (bottom - c.gap >= limit && boxTop <= limit + h) {
        candidate = std::max(carried + place.cell->box.x1 - (x - reach), 0.0f);
      }
    }
    shift = std::max(shift, std::max(candidate, sum));
    if (q->nameText == c.filler) c.shapes.addShape(c.reader, span.kind, start, end, x, a, x + reach, bottom);
  }
  return shift;
}

}  // namespace

void SpanLayout::fitPointParts(std::span<float> shiftByColumn, std::span<float> widthByColumn,
                               ElementReader& reader, SpanShapeList& shapes, const ElementBuilder& rows,
                               const CommonUtil& appState, int firstBar, float baseY, bool above,
                               std::span<const float> rowBaseY, std::array<float, 2>& extents) {
  Band& band = above ? aboveSpans : belowSpans;
  const float gap = static_cast<float>(appState.uiScaleBase) * 3.0f / 240.0f;
  const Text filler(texts::kFillerText);
  int currentRow = -1;
  float carried = 0.0f;
  float lastShift = 0.0f;
  const LayoutNode* previousEvent = nullptr;
  bool newEvent = true;

  const FitContext context{reader, shapes, rowBaseY, extents, filler, firstBar, baseY, above, gap};

  for (std::size_t i = 0; i < band.size(); ++i) {
    const SpanRecord& span = band[i];
    const PositionRecord startPos = positionOf(span.start);
    const PositionRecord endPos = positionOf(span.end);
    SpanPlace place;
    if (hasEventLevels(startPos)) {
      place.cell = span_positions::cellAt(reader, startPos);
      place.item = rows.getItem(startPos.rowIndex);
      place.event = span_positions::nodeAt(reader, startPos);
      if (startPos.rowIndex != currentRow) carried = 0.0f;
      currentRow = startPos.rowIndex;
    }
    if (hasEventLevels(endPos)) {
      if (endPos.rowIndex != currentRow) carried = 0.0f;
      currentRow = endPos.rowIndex;
    }

    if (!isFittedKind(span.kind) || place.event == nullptr || place.cell == nullptr ||
        place.item == nullptr) {
      continue;
    }
    LayoutNode& event = *place.event;
    const ItemRecord& item = *place.item;
    if (event.zeroDuration != 0) continue;
    ElementPainter* part = event.getPart(startPos.partIndex);
    if (part == nullptr || (part->style != 0 && part->style != 2) || item.type == 3) continue;
    if (part->glyphText() == filler && !(ItemRecord::isNegativeType(item.type) && !place.cell->isEmpty))
      continue;
    const int column = event.startColumn;
    if (column < 0 || column >= static_cast<int>(shiftByColumn.size()) ||
        column >= static_cast<int>(widthByColumn.size())) {
      continue;
    }
    const int row = startPos.rowIndex;

    float x0 = event.box.x1;
    x0 += (event.width - part->mainWidth) / 2.0f;
    const float top = context.topOf(event, *part, span.offset);
    if (&event != previousEvent) {
      carried += lastShift;
      newEvent = true;
    }
    const float x = x0 + carried;

    const float shift =
        newEvent ? eventShift(context, band, i, startPos, endPos, event, place, x, carried) : 0.0f;
    float xu = x + shift;
    const float w = shapes.overhangInBox(row, xu + gap, top + gap, xu + part->mainWidth - gap,
                                         top + part->bottomExtent - gap, extents);
    if (!(part->kind != LayoutNode::kMainKind && part->nameText == filler)) {
      const float half = item.type == 1 && item.kind == 1 ? part->mainWidth / 2.0f : 0.0f;
      shapes.addShape(reader, span.kind, startPos, endPos, xu + w, top,
                      xu + w + part->mainWidth + part->rightWidth + half, top + part->bottomExtent);
    }
    xu += w;

    const float ty = part->links1Top(top);
    const float xr = xu + part->mainWidth + part->rightWidth;
    const float rightWidth = part->links(3).totalWidth + part->links(1).totalWidth;
    const float rightHeight = part->links(3).totalHeight + part->links(1).totalHeight;
    const float z = shapes.overhangInBox(row, xr, ty + gap, xr + rightWidth, ty + rightHeight, extents);
    part->setExtraAdvance(z);
    shapes.addShape(reader, span.kind, startPos, endPos, xr, ty, xr + rightWidth + z, ty + rightHeight);

    lastShift = xu - x;
    float& columnShift = shiftByColumn[static_cast<std::size_t>(column)];
    columnShift = std::max(columnShift, lastShift);
    if (part->kind == LayoutNode::kMainKind && item.type != 1) {
      widthByColumn[static_cast<std::size_t>(column)] += part->getScaledWidth();
    }
    previousEvent = &event;
    newEvent = false;
  }
}

}  // namespace vexnor
