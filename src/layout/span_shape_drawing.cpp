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

bool contains(TextView text, TextView part) { return text.find(part) != TextView::npos; }

bool isEndMarkKind(int kind) { return kind == 13 || kind == 14; }

int flipped(int d) { return d > 0 ? -1 : 1; }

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

float SpanLayout::bowHeight(float length, float h) {
  const float c = length / 8.0f;
  float bow = std::min(c, 3.0f * h);
  if (c > 8.0f * h) bow = 4.0f * h;
  if (c > 10.0f * h) bow = 5.0f * h;
  return std::max(bow, h);
}

void SpanDrawPass::drawSpanningShape(const SpanRecord& span, const Ends& ends) {
  const SpanDrawing& r = request_;
  const bool negativeRow = ends.item != nullptr && ItemRecord::isNegativeType(ends.item->type);
  const ElementPainter* startElement = ends.startElement;
  if (startElement != nullptr && startElement->kind == kTupletKind &&
      startElement->accidental != kNaturalPlacement && negativeRow) {
    return;
  }
  hub_.setPaintMode(kOutlineMode);
  hub_.setColor(entryColour_);
  hub_.setStrokeWidth(CommonUtil::thinLineWidth(*r.appState));

  const float rightEdge = r.lineLeft + r.lineWidth;
  bool startSet = span.hasStart();
  bool endSet = span.hasEnd();
  bool startAtLineNode = false;
  ElementPainter* p = nullptr;
  ElementPainter* q = nullptr;
  float x1 = r.lineLeft;
  float y1 = r.baseY;
  float x2 = rightEdge;
  float y2 = r.baseY;
  float h = 0.0f;
  float size = -1.0f;
  Text fontSpec;
  Text startText(texts::kSpanContinuationText);
  Text endText(texts::kSpanContinuationText);
  auto yAt = [&](float top, float height) {
    return r.above ? top + r.baseY - span.offset : top + r.baseY + span.offset - height;
  };

  if (startSet) {
    float top = 0.0f;
    if (span.startPos.eventIndex < 0) {
      if (ends.startCell == nullptr) return;
      p = ends.startCell->firstNode->getPart(span.startPos.partIndex);
      if (p == nullptr) return;
      x1 = ends.startCell->box.x1;
      top = ends.startCell->box.y1;
      startSet = false;
      startAtLineNode = true;
    } else {
      if (ends.startEvent == nullptr) return;
      p = ends.startEvent->getPart(span.startPos.partIndex);
      if (p == nullptr) return;
      x1 = ends.startEvent->box.x1 + ends.startEvent->width / 2.0f;
      top = ends.startEvent->box.y1;
    }
    h = p->bottomExtent;
    startText = p->nameText;
    size = p->size;
    fontSpec = p->fontSpec;
    y1 = yAt(top, h);
  }
  if (endSet) {
    float top = 0.0f;
    if (span.endPos.eventIndex < 0) {
      if (ends.endCell == nullptr) return;
      q = ends.endCell->secondNode->getPart(span.endPos.partIndex);
      if (q == nullptr) return;
      x2 = ends.endCell->box.x2;
      top = ends.endCell->box.y1;
    } else {
      if (ends.endEvent == nullptr) return;
      q = ends.endEvent->getPart(span.endPos.partIndex);
      if (q == nullptr) return;
      x2 = ends.endEvent->box.x1 + ends.endEvent->width / 2.0f;
      top = ends.endEvent->box.y1;
    }
    h = q->bottomExtent;
    endText = q->nameText;
    y2 = yAt(top, h);
  }

  if (!startSet && endSet) {
    if (const ElementOps* first = r.reader->getPart(r.firstBar)) {
      // The line's first bar shows the clef and time signature in its header columns; a span
      // carried in starts after them, not through them.
      x1 = r.lineLeft + first->leadGap + first->nameColumn + first->timeSignatureColumn;
      const ElementGroup& group = first->openingGroup;
      if (group.effectiveStyle > 0) x1 += group.width - group.tail;
    }
  } else if (startSet && !endSet && ends.startBar != nullptr) {
    const ElementGroup& group = ends.startBar->closingGroup;
    x2 = rightEdge - group.width + group.leadIn;
  }

  if (negativeRow) {
    if (p != nullptr && p->partner != nullptr) y1 = p->partner->bounds.y1;
    if (q != nullptr && q->partner != nullptr) y2 = q->partner->bounds.y1;
  }

  int kind = span.kind;
  float angle = 0.0f;
  int direction = 0;
  float widthValue = 0.0f;
  const bool samePart = p != nullptr && p == q;
  if (samePart) {
    widthValue = p->size;
    if (kind == kRunToCellEndKind) {
      x1 += p->getScaledWidth();
      y1 += p->getScaledHeight();
      y2 = y1;
      x2 = ends.startCell != nullptr ? ends.startCell->box.x2 : x2;
      kind = kCurveKind;
      endSet = false;
    } else if (kind == kRunFromCellStartKind) {
      x2 += p->getScaledWidth();
      y2 += p->getScaledHeight();
      y1 = y2;
      x1 = ends.startCell != nullptr ? ends.startCell->box.x1 : x1;
      kind = kCurveKind;
      startSet = false;
    }
  } else {
    if (p != nullptr) {
      x1 += p->getScaledWidth();
      y1 += p->getScaledHeight();
    }
    if (q != nullptr) {
      x2 += q->getScaledWidth();
      y2 += q->getScaledHeight();
    }
    if (p != nullptr && q != nullptr && ends.startEvent != nullptr && p->style == 0 && !negativeRow) {
      y1 = y2 = std::min(y1, y2);
    }
    if (p == nullptr || startAtLineNode) y1 = y2;
    if (x2 != x1 && ends.startEvent != nullptr && ends.endEvent != nullptr) {
      angle = static_cast<float>(std::atan((y2 - y1) / (x2 - x1)) * 180.0 / std::numbers::pi);
    }
  }

  if (p != nullptr) {
    p->bounds.set(x1 - p->mainWidth / 2.0f, y1, x1 + p->mainWidth / 2.0f, y1 + h);
    if (isEndMarkKind(p->kind)) {
      hub_.setPaintMode(kFillMode);
      p->drawMarkRotated(hub_, p->bounds.x1, p->bounds.y1, angle, r.showHidden);
      if (p->nameText != texts::kSpanEndMarkText) x1 += p->mainWidth / 2.0f + 6.0f * hub_.strokeWidth();
    }
  }
  if (q != nullptr && !samePart) {
    q->bounds.set(x2 - q->mainWidth / 2.0f, y2, x2 + q->mainWidth / 2.0f, y2 + h);
    if (isEndMarkKind(-q->kind)) {
      hub_.setPaintMode(kFillMode);
      q->drawMarkRotated(hub_, q->bounds.x1, q->bounds.y1, angle, r.showHidden);
      if (q->nameText != texts::kSpanEndMarkText) x2 -= q->mainWidth / 2.0f + 6.0f * hub_.strokeWidth();
    }
  }
  if (size < 0.0f && q != nullptr) {
    size = q->size;
    fontSpec = q->fontSpec;
  }

  hub_.setStrokeWidth(CommonUtil::hairLineWidth(*r.appState));
  if (!samePart)
    widthValue = r.lineSetting >= 0.0f ? r.lineSetting : -(size * r.scale) * r.lineSetting / 100.0f;

  direction = p != nullptr ? p->accidental : q != nullptr ? q->accidental : 0;
  if (!r.above) direction = -direction - 1;
  if (negativeRow && (span.kind == kCurveKind || span.kind == kTupletKind || span.kind == -kCurveKind ||
                      span.kind == kRunToCellEndKind)) {
    y1 += h;
    const int setting = ends.item->directionSetting;
    direction = setting == 2 ? 1 : (setting == 0 && q != nullptr) ? q->accidental : -1;
    if (const LayoutNode* event = ends.startEvent != nullptr ? ends.startEvent : ends.endEvent) {
      direction = event->stemUp ? -1 : 1;
    }
    if (startText.empty()) startText = texts::kSpanBowText;
  }
  if (ends.startCell != nullptr && p != nullptr) {
    if (p->accidental == kNaturalPlacement && p->kind != kTupletKind) direction = flipped(direction);
  } else if (q != nullptr) {
    if (q->accidental == kNaturalPlacement && q->kind != kTupletKind) direction = flipped(direction);
    y1 += h;
  }
  if (direction >= 1 && negativeRow) y1 -= 1.5f * h;

  const bool bowed = contains(startText, texts::kSpanBowText);
  const float bow = bowed ? SpanLayout::bowHeight(x2 - x1, h) : h;

  if (q != nullptr && !samePart) {
    x2 = q->bounds.x1;
    if (q->nameText.empty() || q->nameText == texts::kFillerText || q->nameText == texts::kSpanEndMarkText) {
      x2 += q->mainWidth / 2.0f;
    }
    y2 = q->bounds.y1;
    if (p == nullptr || startAtLineNode) y2 += bow;
    if (angle != 0.0f) y2 = CommonUtil::rotateY(-angle, y2, x2, y1, x1);
  } else if (q == nullptr) {
    y2 = y1 + bow;
  }

  const float top = std::min(y1, y2);
  const float bottom = std::max(y1, y2) + bow;
  ShapeTextPainter* shape = r.shapes->addShape(*r.reader, kind, span.startPos, span.endPos, std::min(x1, x2),
                                               top, std::max(x1, x2), bottom);
  if (shape == nullptr) return;
  if (bowed && direction >= 0) {
    shape->box.set(x1, y2 - bow, x2, y2);
    shape->box.rotation = angle;
  }

  ShapeDrawing drawing;
  drawing.rowType = r.rowType;
  drawing.kind = kind;
  drawing.startBar = startSet ? span.startPos.barIndex : -1;
  drawing.endBar = endSet ? span.endPos.barIndex : -1;
  drawing.x1 = x1;
  drawing.y1 = y1;
  drawing.x2 = x2;
  drawing.y2 = y2;
  drawing.label = replaceAll(startText, texts::kSpanEndTextPlaceholder, endText);
  drawing.fontSpec = fontSpec;
  drawing.size = widthValue;
  drawing.offset = span.offset;
  drawing.bow = bow;
  drawing.direction = direction;
  drawing.angle = angle;
  shape->layoutAndDraw(hub_, drawing);
}

}  // namespace vexnor
