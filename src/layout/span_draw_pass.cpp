/*
 * Draws one band of a row's spans, above or below, from the records that span collecting left in
 * the SpanLayout. The entry point checks the request and hands the band to a pass object, which
 * resolves both ends of a span, filters it by pass and sends it by kind to a point part, a note
 * name or a spanning shape. Points and notes are placed from their event's box and the span's
 * offset, and their bounds are stored on the part before it is painted. Boxes, widths and offsets
 * are read as they stand, so layout and collecting must have run first.
 */
#include "layout/span_draw_pass.h"

#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/span_positions.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/span_shape_list.h"

namespace vexnor {
namespace {

constexpr ArgbColor kEmptyCellGrey = 0xFFCCCCCCu;
constexpr int kFillMode = 0;

// A span end at a cell's line-start or line-end node has no event of its own, but its
// bar, cell and row still resolve: a span carried in from the line before starts there.
bool hasCellLevels(const PositionRecord& p) {
  // Any other negative event index fails, and resolveEnds then looks up no bar, cell or event for
  // that end.
  return p.barIndex >= 0 && p.rowIndex >= 0 &&
         (p.eventIndex >= 0 || p.eventIndex == span_positions::kLineStartEvent ||
          p.eventIndex == span_positions::kLineEndEvent);
}

bool isFiller(TextView text) { return text == texts::kFillerText; }

}  // namespace

void SpanLayout::drawSpans(const SpanDrawing& request) {
  if (request.hub == nullptr || request.appState == nullptr || request.reader == nullptr ||
      request.rows == nullptr || request.shapes == nullptr) {
    return;
  }
  SpanDrawPass(request, row_).drawBand(request.above ? aboveSpans : belowSpans);
}

// The hub is dereferenced here, so the caller must have ruled out null. Its colour on entry is
// kept because chooseFillColour replaces it for grey cells and later spans need it back.
SpanDrawPass::SpanDrawPass(const SpanDrawing& request, int row)
    : request_(request), row_(row), hub_(*request.hub), entryColour_(request.hub->getColor()) {}

void SpanDrawPass::drawBand(const SpanLayout::Band& band) {
  if (band.empty() || request_.reader->getPart(request_.firstBar) == nullptr) return;
  for (const SpanRecord& span : band) {
    const Ends ends = resolveEnds(span);
    if (!inPass(ends)) continue;
    // No bar or cell of the model is hidden from drawing, so every span is drawn.
    hub_.setDrawingEnabled(true);
    // A closing part that found no opening keeps its negative kind, so a bracket's -7 reaches the
    // default branch just as 7 does.
    switch (span.kind) {
      case 19:
      case LayoutNode::kDiagramKind:
      case LayoutNode::kTextKind:
      case 11:
      case 12:
        drawPointPart(span, ends);
        break;
      case LayoutNode::kHeadKind:
      case LayoutNode::kMainKind:
      case LayoutNode::kHeadLikeKind:
        drawNoteName(span, ends);
        break;
      default:
        drawSpanningShape(span, ends);
        break;
    }
  }
}

// Passes 1 and 2 together take each span once, and another pass value takes them all. A point kind
// ends where it starts and so falls in pass 1, as does a span with neither end resolved, since two
// nulls compare equal.
bool SpanDrawPass::inPass(const Ends& ends) const {
  const bool sameElement = ends.startElement == ends.endElement;
  if (request_.pass == 1) return sameElement;
  if (request_.pass == 2) return !sameElement;
  return true;
}

SpanDrawPass::Ends SpanDrawPass::resolveEnds(const SpanRecord& span) const {
  const ElementReader& reader = *request_.reader;
  Ends ends;
  ends.startPos = span.start.on(row_);
  ends.endPos = span.end.on(row_);
  const PositionRecord& start = ends.startPos;
  const PositionRecord& end = ends.endPos;
  ends.startElement = span_positions::partAt(reader, start);
  ends.endElement = span_positions::partAt(reader, end);
  // The start decides the item; the end supplies it only when the start gave none. An end at a
  // line-start or line-end node gets a bar and cell but no event.
  if (hasCellLevels(start)) {
    ends.startBar = reader.getPart(start.barIndex);
    ends.startCell = span_positions::cellAt(reader, start);
    ends.item = request_.rows->getItem(start.rowIndex);
    if (start.eventIndex >= 0) ends.startEvent = span_positions::nodeAt(reader, start);
    if (ends.startEvent != nullptr) ends.nextEvent = findNextEvent(start);
  }
  if (hasCellLevels(end)) {
    if (ends.item == nullptr) ends.item = request_.rows->getItem(end.rowIndex);
    ends.endBar = reader.getPart(end.barIndex);
    ends.endCell = span_positions::cellAt(reader, end);
    if (end.eventIndex >= 0) ends.endEvent = span_positions::nodeAt(reader, end);
  }
  return ends;
}

// Looks along the same row up to the last bar for an event whose main part is not a filler. From
// bar 3, event 2, it tries event 3 onwards in bar 3, then bar 4 from event 0. The start's event
// index must not be negative, as it is cast to unsigned. A node returned has a main part, which
// drawNoteName relies on.
const LayoutNode* SpanDrawPass::findNextEvent(const PositionRecord& start) const {
  for (int b = start.barIndex; b <= request_.lastBar; ++b) {
    const ElementOps* bar = request_.reader->getPart(b);
    const ElementRecord* cell = bar != nullptr ? bar->getRecord(start.rowIndex) : nullptr;
    if (cell == nullptr) continue;
    const std::size_t from = b == start.barIndex ? static_cast<std::size_t>(start.eventIndex) + 1 : 0;
    for (std::size_t k = from; k < cell->events.size(); ++k) {
      LayoutNode& node = *cell->events[k];
      node.findMainPart();
      if (node.mainPart != nullptr && !isFiller(node.mainPart->nameText)) return &node;
    }
  }
  return nullptr;
}

// Above, the offset counts up to the part's top; below, it counts down to the part's bottom, so
// the extent is taken off. With baseY 100, y1 10, offset 30 and extent 12, the top is 80 above and
// 128 below.
float SpanDrawPass::partTop(const LayoutNode& event, const ElementPainter& part, float offset) const {
  if (request_.above) return request_.baseY + event.box.y1 - offset;
  return request_.baseY + event.box.y1 + offset - part.bottomExtent;
}

void SpanDrawPass::chooseFillColour(const ElementRecord* cell) {
  hub_.setPaintMode(kFillMode);
  // The colour is set in both cases, so grey from the previous span does not carry over. A null
  // cell gets the entry colour.
  const bool grey = cell != nullptr && cell->isEmpty && request_.showHidden;
  hub_.setColor(grey ? kEmptyCellGrey : entryColour_);
}

void SpanDrawPass::drawPointPart(const SpanRecord& span, const Ends& ends) {
  if (ends.startEvent == nullptr) return;
  ElementPainter* part = ends.startEvent->getPart(ends.startPos.partIndex);
  if (part == nullptr) return;
  const LayoutNode& event = *ends.startEvent;
  bool centred = true;
  if (span.kind == 19) {
    centred = part->wholeText != 0;
  } else if (span.kind == LayoutNode::kDiagramKind) {
    if (ends.startCell == nullptr) return;
    centred = false;
  }
  float x = event.box.x1;
  // An event at 100 that is 40 wide puts a main part 10 wide at 115; uncentred, it starts at 100.
  if (centred) x += (event.width - part->mainWidth) / 2.0f;
  x += part->getScaledWidth();
  const float y = partTop(event, *part, span.offset) + part->getScaledHeight();
  part->bounds.set(x - part->leftWidth, y, x + part->mainWidth + part->rightWidth, y + part->bottomExtent);

  if (span.kind == 19) {
    if (TextBlock* block = part->textBlock()) block->draw(hub_, true, x, y);
    return;
  }
  chooseFillColour(ends.startCell);
  if (span.kind == LayoutNode::kDiagramKind) {
    part->drawDiagram(hub_, x, y, request_.rowType);
  } else {
    part->drawMark(hub_, x, y, request_.showHidden);
  }
}

// A group runs from the item's row to the first row that has neither its id nor its group id. Rows
// of other kinds inside it are passed over without ending it, and a missing cell counts as empty.
// An unknown id gives true.
bool SpanDrawPass::groupIsBlank(const ItemRecord& item, const ElementOps& bar) const {
  const ElementBuilder& rows = *request_.rows;
  const int first = rows.indexOfId(item.id);
  if (first < 0) return true;
  for (int r = first; r < rows.itemCount(); ++r) {
    const ItemRecord* row = rows.getItem(r);
    if (r > first && row->id != item.id && row->groupId != item.id) break;
    if (row->kind != ItemRecord::kHeadKind && row->kind != ItemRecord::kSubRowKind) continue;
    const ElementRecord* cell = bar.getRecord(r);
    if (cell != nullptr && !cell->isEmpty) return false;
  }
  return true;
}

void SpanDrawPass::drawNoteName(const SpanRecord& span, const Ends& ends) {
  const bool negativeRow = ItemRecord::isNegativeType(request_.rowType);
  const bool emptyCell = ends.startCell != nullptr && ends.startCell->isEmpty;
  // Returning here leaves the part's bounds as they were and adds no link areas.
  if (!request_.showHidden && emptyCell && negativeRow && request_.rowKind != 0) return;
  if (ends.startEvent == nullptr) return;
  chooseFillColour(ends.startCell);
  LayoutNode& event = *ends.startEvent;
  ElementPainter* part = event.getPart(ends.startPos.partIndex);
  if (part == nullptr) return;

  float left = event.box.x1;
  // Moving left shifts both the centred x and the note's left edge, while its right edge still
  // counts from the unshifted box.
  if (request_.rowType == LayoutNode::kStaffMode && event.displacedHeads && !isFiller(part->nameText)) {
    // The heads of a displaced chord lean to the left of the stem.
    if (part->displacedForward() == 1) left -= part->mainWidth;
  }
  float x = left + (event.width - part->mainWidth) / 2.0f;
  float y = partTop(event, *part, span.offset);
  if (request_.rowType == 1 || span.kind == LayoutNode::kHeadKind || span.kind == LayoutNode::kHeadLikeKind) {
    x += part->getScaledWidth();
    y += part->getScaledHeight();
  }
  part->bounds.set(x, y, x + part->mainWidth + part->rightWidth, y + part->bottomExtent);

  // Without a following event the note's own x stands in. Otherwise this is the next main part's
  // left edge, its left extras included: box at 200, width 30, main width 10 and left width 4 give
  // 206.
  float nextX = x;
  if (const LayoutNode* next = ends.nextEvent) {
    const ElementPainter& main = *next->mainPart;
    nextX = next->box.x1 + (next->width - main.mainWidth) / 2.0f - main.leftWidth;
  }

  const bool hideFiller = !request_.showFillers && (emptyCell || isFiller(part->nameText));
  // The early return has already dropped such cells for other row kinds, so this decides only for
  // row kind 0: the empty cell is still drawn while some row of its group has content in this bar.
  const bool hideBlankGroup = !request_.showHidden && negativeRow && emptyCell && ends.startBar != nullptr &&
                              ends.item != nullptr && groupIsBlank(*ends.item, *ends.startBar);
  if (!hideFiller && !hideBlankGroup) {
    ElementPainter::NoteDrawing note;
    note.x = x;
    note.y = y;
    note.nextX = nextX;
    note.dotCount = event.dots;
    note.dotWidth = event.dotRoom;
    note.columnWidth = event.columnWidth;
    note.showHidden = request_.showHidden;
    note.rowType = request_.rowType;
    note.rowKind = request_.rowKind;
    note.valueCode = event.valueCode;
    note.zeroDuration = event.zeroDuration != 0;
    note.rightEdge = event.box.x1 + part->mainWidth;
    note.leftEdge = left;
    part->drawNotePart(hub_, note);
  }
  if (span.kind == LayoutNode::kHeadLikeKind) part->drawStrikeLine(hub_, event.box.x1);

  SpanShapeList& shapes = *request_.shapes;
  const ElementReader& reader = *request_.reader;
  // Half the room the dots take beyond the main part moves the left link areas outwards and the
  // right one likewise: dot room 16 and main width 10 give 3 each way. The areas are added even
  // when the note itself was not drawn.
  const float dotShift = (event.dotRoom - part->mainWidth) / 2.0f;
  const float links2Left = part->links2Left(x) - dotShift;
  shapes.addShape(reader, span.kind, ends.startPos, ends.endPos, links2Left, y,
                  links2Left + part->links(2).totalWidth, y + part->links(2).totalHeight);
  const float links0Left = part->links0Left(x) - dotShift;
  const float links0Top = part->links0Top(y);
  shapes.addShape(reader, span.kind, ends.startPos, ends.endPos, links0Left, links0Top,
                  links0Left + part->links(0).totalWidth, links0Top + part->links(0).totalHeight);
  const float rightLeft = x + part->mainWidth + part->rightWidth + dotShift + part->extraAdvance();
  const float rightTop = part->links1Top(y);
  // Links 3 and 1 share one area, with both widths and both heights summed.
  shapes.addShape(reader, span.kind, ends.startPos, ends.endPos, rightLeft, rightTop,
                  rightLeft + part->links(3).totalWidth + part->links(1).totalWidth,
                  rightTop + part->links(3).totalHeight + part->links(1).totalHeight);
}

}  // namespace vexnor
