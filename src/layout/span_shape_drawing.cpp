// The spanning shapes of a band: a line, curve or bracket from the part that opened the
// span to the part that closed it, or to a line edge where the span runs on from or to
// another line; a single part of kind 15 or 16 runs to its cell's right or from its left.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/common_util.h"
#include "graphics/graphics_hub.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/shape_drawing.h"
#include "layout/span_draw_pass.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/span_shape_list.h"

namespace vexnor {
namespace {

constexpr int kOutlineMode = 1;
constexpr int kFillMode = 0;
constexpr int kCurveKind = 1;
constexpr int kTupletKind = 9;
constexpr int kRunToCellEndKind = 15;
constexpr int kRunFromCellStartKind = 16;
constexpr int kNaturalPlacement = 3;

// True when part occurs anywhere in text, so the bow text may stand among other label text and
// placeShapeBow still finds it.
bool contains(TextView text, TextView part) { return text.find(part) != TextView::npos; }

bool isEndMarkKind(int kind) { return kind == 13 || kind == 14; }

// Zero counts as not positive: 1 gives -1, while 0 and -1 both give 1.
int flipped(int d) { return d > 0 ? -1 : 1; }

// The search resumes after each replaced match, so text that was put in is not searched again. An
// empty search text leaves the input unchanged, where it would otherwise match forever.
Text replaceAll(TextView text, TextView what, TextView with) {
  Text out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(what, from);
    if (at == TextView::npos || what.empty()) break;
    out.append(text.substr(from, at - from));
    out.append(with);
    from = at + what.size();
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace

// The bow grows by an eighth of the length up to three times h, then steps to 4h and 5h for very
// long spans, and is at least h. With h = 10, a length of 40 gives 10, 160 gives 20, 400 gives 30,
// 720 gives 40 and 880 gives 50.
float SpanLayout::bowHeight(float length, float h) {
  const float c = length / 8.0f;
  float bow = std::min(c, 3.0f * h);
  if (c > 8.0f * h) bow = 4.0f * h;
  if (c > 10.0f * h) bow = 5.0f * h;
  return std::max(bow, h);
}

// Where a spanning shape runs and how it is drawn, filled in step by step.
struct SpanDrawPass::ShapeGeometry {
  // The parts at the span's two ends, where they are on this line.
  ElementPainter* startPart = nullptr;
  ElementPainter* endPart = nullptr;
  bool startSet = false;
  bool endSet = false;
  // The start is a cell's line node rather than an event.
  bool startAtLineNode = false;
  // Both ends name one part; alignShapeEnds then takes the width from that part and leaves the
  // angle at 0.
  bool samePart = false;
  bool negativeRow = false;
  bool bowed = false;
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  float h = 0.0f;
  // Negative until a part supplies its size; drawShapeEndMarks then falls back to the end part's
  // size and font.
  float size = -1.0f;
  float angle = 0.0f;
  float widthValue = 0.0f;
  float bow = 0.0f;
  int kind = 0;
  int direction = 0;
  Text fontSpec;
  // Both texts start as the continuation text, so an end without a part on this line still has
  // something to show in the label.
  Text startText{texts::kSpanContinuationText};
  Text endText{texts::kSpanContinuationText};
};

// The steps hand one ShapeGeometry along and depend on their order: ends are placed, fitted to the
// line and aligned, the marks store the part bounds, the direction step may move y1 and fill in
// the start text, and the bow step reads all of that before the shape is drawn.
void SpanDrawPass::drawSpanningShape(const SpanRecord& span, const Ends& ends) {
  const SpanDrawing& r = request_;
  ShapeGeometry g;
  g.negativeRow = ends.item != nullptr && ItemRecord::isNegativeType(ends.item->type);
  const ElementPainter* startElement = ends.startElement;
  // Left before the hub is touched, so such a span changes no drawing state.
  if (startElement != nullptr && startElement->kind == kTupletKind &&
      startElement->accidental != kNaturalPlacement && g.negativeRow) {
    return;
  }
  hub_.setPaintMode(kOutlineMode);
  hub_.setColor(entryColour_);
  // drawShapeEndMarks measures the gap beside a mark by the hub's stroke width, so the thin width
  // must be set before it and the hairline only after it.
  hub_.setStrokeWidth(CommonUtil::thinLineWidth(*r.appState));

  if (!placeShapeEnds(span, ends, g)) return;
  fitShapeToLine(ends, g);
  alignShapeEnds(span, ends, g);
  drawShapeEndMarks(g);
  hub_.setStrokeWidth(CommonUtil::hairLineWidth(*r.appState));
  chooseShapeDirection(span, ends, g);
  placeShapeBow(g);
  drawShape(span, ends, g);
}

// Returns false when an end that the span names cannot be resolved to a part, and the caller then
// draws nothing. An end the span does not name keeps the line's edge and baseY set here.
bool SpanDrawPass::placeShapeEnds(const SpanRecord& span, const Ends& ends, ShapeGeometry& g) const {
  const SpanDrawing& r = request_;
  g.startSet = span.hasStart();
  g.endSet = span.hasEnd();
  g.x1 = r.lineLeft;
  g.y1 = r.baseY;
  g.x2 = r.lineLeft + r.lineWidth;
  g.y2 = r.baseY;
  // The offset raises a span above the row and lowers one below it, where the part's height is
  // also taken off. With top 5, baseY 100, offset 30 and height 10 the y is 75 above and 125
  // below.
  auto yAt = [&](float top, float height) {
    return r.above ? top + r.baseY - span.offset : top + r.baseY + span.offset - height;
  };

  if (g.startSet) {
    float top = 0.0f;
    if (ends.startPos.eventIndex < 0) {
      if (ends.startCell == nullptr || ends.startCell->firstNode == nullptr) return false;
      g.startPart = ends.startCell->firstNode->getPart(ends.startPos.partIndex);
      if (g.startPart == nullptr) return false;
      g.x1 = ends.startCell->box.x1;
      top = ends.startCell->box.y1;
      // Clearing startSet makes drawShape report start bar -1, yet startPart stays filled;
      // startAtLineNode is what tells this case from an ordinary start at an event.
      g.startSet = false;
      g.startAtLineNode = true;
    } else {
      if (ends.startEvent == nullptr) return false;
      g.startPart = ends.startEvent->getPart(ends.startPos.partIndex);
      if (g.startPart == nullptr) return false;
      g.x1 = ends.startEvent->box.x1 + ends.startEvent->width / 2.0f;
      top = ends.startEvent->box.y1;
    }
    const ElementPainter& p = *g.startPart;
    g.h = p.bottomExtent;
    g.startText = p.nameText;
    g.size = p.size;
    g.fontSpec = p.fontSpec;
    g.y1 = yAt(top, g.h);
  }
  if (g.endSet) {
    // Spans close only at events: no node at a line's end holds parts.
    if (ends.endPos.eventIndex < 0 || ends.endEvent == nullptr) return false;
    g.endPart = ends.endEvent->getPart(ends.endPos.partIndex);
    if (g.endPart == nullptr) return false;
    g.x2 = ends.endEvent->box.x1 + ends.endEvent->width / 2.0f;
    const float top = ends.endEvent->box.y1;
    // With both ends on the line the end part's height replaces the start's, and later steps use
    // it for both; size and font stay those of the start.
    g.h = g.endPart->bottomExtent;
    g.endText = g.endPart->nameText;
    g.y2 = yAt(top, g.h);
  }
  return true;
}

void SpanDrawPass::fitShapeToLine(const Ends& ends, ShapeGeometry& g) const {
  const SpanDrawing& r = request_;
  if (!g.startSet && g.endSet) {
    if (const ElementOps* first = r.reader->getPart(r.firstBar)) {
      // The line's first bar shows the clef and time signature in its header columns; a span
      // carried in starts after them, not through them.
      g.x1 = r.lineLeft + first->leadGap + first->nameColumn + first->timeSignatureColumn;
      const ElementGroup& group = first->openingGroup;
      if (group.effectiveStyle > 0) g.x1 += group.width - group.tail;
    }
  } else if (g.startSet && !g.endSet && ends.startBar != nullptr) {
    const ElementGroup& group = ends.startBar->closingGroup;
    g.x2 = r.lineLeft + r.lineWidth - group.width + group.leadIn;
  }

  // On a negative row the top of the part's partner replaces the y found from the span's offset.
  // This has to come before alignShapeEnds, which adds the part's scaled height to it; a part
  // without a partner keeps its y.
  if (g.negativeRow) {
    if (g.startPart != nullptr && g.startPart->partner() != nullptr) g.y1 = g.startPart->partner()->bounds.y1;
    if (g.endPart != nullptr && g.endPart->partner() != nullptr) g.y2 = g.endPart->partner()->bounds.y1;
  }
}

void SpanDrawPass::alignShapeEnds(const SpanRecord& span, const Ends& ends, ShapeGeometry& g) const {
  ElementPainter* const p = g.startPart;
  ElementPainter* const q = g.endPart;
  g.kind = span.kind;
  g.samePart = p != nullptr && p == q;
  if (g.samePart) {
    g.widthValue = p->size;
    if (g.kind == kRunToCellEndKind) {
      g.x1 += p->getScaledWidth();
      g.y1 += p->getScaledHeight();
      g.y2 = g.y1;
      g.x2 = ends.startCell != nullptr ? ends.startCell->box.x2 : g.x2;
      // From here on the shape is an ordinary curve. Clearing endSet reports no end bar, as the
      // shape stops at the cell's edge. Later steps that test span.kind still see the original
      // kind.
      g.kind = kCurveKind;
      g.endSet = false;
    } else if (g.kind == kRunFromCellStartKind) {
      g.x2 += p->getScaledWidth();
      g.y2 += p->getScaledHeight();
      g.y1 = g.y2;
      g.x1 = ends.startCell != nullptr ? ends.startCell->box.x1 : g.x1;
      g.kind = kCurveKind;
      g.startSet = false;
    }
    return;
  }
  if (p != nullptr) {
    g.x1 += p->getScaledWidth();
    g.y1 += p->getScaledHeight();
  }
  if (q != nullptr) {
    g.x2 += q->getScaledWidth();
    g.y2 += q->getScaledHeight();
  }
  // With the start part's style 0 both ends take the smaller y, which makes the span level and the
  // angle below 0.
  if (p != nullptr && q != nullptr && ends.startEvent != nullptr && p->style == 0 && !g.negativeRow) {
    g.y1 = g.y2 = std::min(g.y1, g.y2);
  }
  // A start without an event part has no height of its own to slope from, so it takes the end's y.
  if (p == nullptr || g.startAtLineNode) g.y1 = g.y2;
  // Equal x values would divide by zero, so they keep the angle at 0. A y difference of 10 over a
  // width of 100 gives about 5.7 degrees.
  if (g.x2 != g.x1 && ends.startEvent != nullptr && ends.endEvent != nullptr) {
    g.angle = static_cast<float>(std::atan((g.y2 - g.y1) / (g.x2 - g.x1)) * 180.0 / std::numbers::pi);
  }
}

void SpanDrawPass::drawShapeEndMarks(ShapeGeometry& g) {
  const SpanDrawing& r = request_;
  ElementPainter* const p = g.startPart;
  ElementPainter* const q = g.endPart;
  if (p != nullptr) {
    // The bounds are centred on the end's x and stored in the part itself; placeShapeBow reads the
    // end part's bounds back.
    p->bounds.set(g.x1 - p->mainWidth / 2.0f, g.y1, g.x1 + p->mainWidth / 2.0f, g.y1 + g.h);
    if (isEndMarkKind(p->kind)) {
      hub_.setPaintMode(kFillMode);
      p->drawMarkRotated(hub_, p->bounds.x1, p->bounds.y1, g.angle, r.showHidden);
      // The shape starts clear of the mark: a mark 10 wide with a stroke width of 0.5 moves x1 by
      // 5 + 3 = 8.
      if (p->nameText != texts::kSpanEndMarkText) g.x1 += p->mainWidth / 2.0f + 6.0f * hub_.strokeWidth();
    }
  }
  if (q != nullptr && !g.samePart) {
    q->bounds.set(g.x2 - q->mainWidth / 2.0f, g.y2, g.x2 + q->mainWidth / 2.0f, g.y2 + g.h);
    // An end part carries the mark kinds negated, -13 or -14, so the sign is turned before the
    // test.
    if (isEndMarkKind(-q->kind)) {
      hub_.setPaintMode(kFillMode);
      q->drawMarkRotated(hub_, q->bounds.x1, q->bounds.y1, g.angle, r.showHidden);
      // This shortened x2 only enters the length from which placeShapeBow works out the bow; that
      // method then sets x2 again from the bounds.
      if (q->nameText != texts::kSpanEndMarkText) g.x2 -= q->mainWidth / 2.0f + 6.0f * hub_.strokeWidth();
    }
  }
  if (g.size < 0.0f && q != nullptr) {
    g.size = q->size;
    g.fontSpec = q->fontSpec;
  }
}

void SpanDrawPass::chooseShapeDirection(const SpanRecord& span, const Ends& ends, ShapeGeometry& g) const {
  const SpanDrawing& r = request_;
  const ElementPainter* const p = g.startPart;
  const ElementPainter* const q = g.endPart;
  // A setting of 0 or more is the width itself, a negative one a percentage of the scaled size:
  // size 20, scale 1 and setting -5 give 1. A single-part span keeps the size stored by
  // alignShapeEnds.
  if (!g.samePart)
    g.widthValue = r.lineSetting >= 0.0f ? r.lineSetting : -(g.size * r.scale) * r.lineSetting / 100.0f;

  int direction = p != nullptr ? p->accidental : q != nullptr ? q->accidental : 0;
  // Swaps the two sides without losing 0: 1 becomes -2, 0 becomes -1 and -1 becomes 0. This
  // matches drawShape, which tests for direction >= 0.
  if (!r.above) direction = -direction - 1;
  if (g.negativeRow && (span.kind == kCurveKind || span.kind == kTupletKind || span.kind == -kCurveKind ||
                        span.kind == kRunToCellEndKind)) {
    g.y1 += g.h;
    // negativeRow is set only when the item exists, so it can be read here without a test.
    const int setting = ends.item->directionSetting;
    direction = setting == 2 ? 1 : (setting == 0 && q != nullptr) ? q->accidental : -1;
    // An event at either end, the start's first, overrides the item's setting: the direction
    // follows its stem.
    if (const LayoutNode* event = ends.startEvent != nullptr ? ends.startEvent : ends.endEvent) {
      direction = event->stemUp ? -1 : 1;
    }
    if (g.startText.empty()) g.startText = texts::kSpanBowText;
  }
  if (ends.startCell != nullptr && p != nullptr) {
    // Outside the negative-row case above, a natural placement of 3 flips to -1 above the row;
    // below it 3 first becomes -4 and then 1.
    if (p->accidental == kNaturalPlacement && p->kind != kTupletKind) direction = flipped(direction);
  } else if (q != nullptr) {
    if (q->accidental == kNaturalPlacement && q->kind != kTupletKind) direction = flipped(direction);
    g.y1 += g.h;
  }
  if (direction >= 1 && g.negativeRow) g.y1 -= 1.5f * g.h;
  g.direction = direction;
}

void SpanDrawPass::placeShapeBow(ShapeGeometry& g) const {
  const ElementPainter* const p = g.startPart;
  const ElementPainter* const q = g.endPart;
  g.bowed = contains(g.startText, texts::kSpanBowText);
  // Needs the start text and y values settled by chooseShapeDirection; a shape without the bow
  // text is simply h high.
  g.bow = g.bowed ? SpanLayout::bowHeight(g.x2 - g.x1, g.h) : g.h;

  if (q != nullptr && !g.samePart) {
    g.x2 = q->bounds.x1;
    // With no real text at the end part the shape runs on to the part's middle instead of stopping
    // at its left edge: left edge 95 and width 10 give 100.
    if (q->nameText.empty() || q->nameText == texts::kFillerText || q->nameText == texts::kSpanEndMarkText) {
      g.x2 += q->mainWidth / 2.0f;
    }
    g.y2 = q->bounds.y1;
    if (p == nullptr || g.startAtLineNode) g.y2 += g.bow;
    // y2 is turned back by the slope, which drawShape hands over separately as the drawing's
    // angle.
    if (g.angle != 0.0f) g.y2 = CommonUtil::rotateY(-g.angle, g.y2, g.x2, g.y1, g.x1);
  } else if (q == nullptr) {
    g.y2 = g.y1 + g.bow;
  }
}

void SpanDrawPass::drawShape(const SpanRecord& span, const Ends& ends, const ShapeGeometry& g) {
  const SpanDrawing& r = request_;
  const float top = std::min(g.y1, g.y2);
  const float bottom = std::max(g.y1, g.y2) + g.bow;
  ShapeTextPainter* shape = r.shapes->addShape(*r.reader, g.kind, ends.startPos, ends.endPos,
                                               std::min(g.x1, g.x2), top, std::max(g.x1, g.x2), bottom);
  // Without a shape from the list nothing is drawn.
  if (shape == nullptr) return;
  if (g.bowed && g.direction >= 0) {
    shape->box.set(g.x1, g.y2 - g.bow, g.x2, g.y2);
    shape->box.rotation = g.angle;
  }

  ShapeDrawing drawing;
  drawing.rowType = r.rowType;
  drawing.kind = g.kind;
  // -1 stands for an end that is not at an event on this line, including a start at a line node
  // and the cell edge of kinds 15 and 16.
  drawing.startBar = g.startSet ? ends.startPos.barIndex : -1;
  drawing.endBar = g.endSet ? ends.endPos.barIndex : -1;
  drawing.x1 = g.x1;
  drawing.y1 = g.y1;
  drawing.x2 = g.x2;
  drawing.y2 = g.y2;
  // The start text is the template; where it holds the placeholder the end part's text goes in, or
  // the continuation text if the span has no end here.
  drawing.label = replaceAll(g.startText, texts::kSpanEndTextPlaceholder, g.endText);
  drawing.fontSpec = g.fontSpec;
  drawing.size = g.widthValue;
  drawing.offset = span.offset;
  drawing.bow = g.bow;
  drawing.direction = g.direction;
  drawing.angle = g.angle;
  shape->layoutAndDraw(hub_, drawing);
}

}  // namespace vexnor
