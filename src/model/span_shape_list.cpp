#include "model/span_shape_list.h"

#include <algorithm>
#include <cmath>

#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/position_record.h"
#include "model/property_item.h"

namespace vexnor {

namespace {

// Keys that go to both ends of a span: the two ends of one mark share their look, and a
// shift or hide moves or hides the whole mark.
constexpr const char16_t* kBothEndsKeys[] = {texts::kKeyStyle, texts::kKeySize, texts::kKeyShift,
                                             texts::kKeyDrawFlag};

// The test box of overhangInBox lies this far inside the given box, three times as far at
// the bottom: a shape that only grazes the box does not push a part away.
constexpr float kSideInset = 1.0f;
constexpr float kBottomInset = 3.0f;
// The share of the box's left edge and the widest shape by which the search for shapes that
// may meet a box starts further left, far above the rounding of that edge.
constexpr float kBoundMargin = 1.0e-5f;

bool isBothEndsKey(TextView key) {
  return std::any_of(std::begin(kBothEndsKeys), std::end(kBothEndsKeys),
                     [key](const char16_t* known) { return key == known; });
}

Text propertyItem(TextView key, TextView value) {
  Text item(key);
  item += u'=';
  item += value;
  return item;
}

// Levels 0 to 3 and the span shape level of a span's end; the connector and text block
// levels stay unset.
void copySpanLevels(const PositionRecord& from, PositionRecord& to) {
  to.barIndex = from.barIndex;
  to.rowIndex = from.rowIndex;
  to.eventIndex = from.eventIndex;
  to.partIndex = from.partIndex;
  to.shapeIndex = from.shapeIndex;
}

// The span's text goes to its start part. A slur or tuplet span reads it as its tuplet
// number: a bracket within one bar marks its events with it, a span across bars stays a
// slur (its events cannot share one tuplet).
void applySpanText(const ShapeTextPainter& shape, TextView value, ElementReader& root) {
  const PositionRecord& start = shape.startPos;
  const PositionRecord& end = shape.endPos;
  if (start.barIndex < 0) return;
  ElementPainter* first = root.resolveElement(&start);
  if (first == nullptr) return;
  if (start.rowIndex == PositionRecord::kOpeningGroup) {
    first->nameText = TextCodec::decodeIfMarked(value, texts::kCharsetUtf8);
    return;
  }
  ElementPainter* last = root.resolveElement(&end);
  first->applyAttributes(-1, propertyItem(texts::kKeyText, value));
  // The ends of a span carry the span's kind.
  if (first->kind != ShapeTextPainter::kCurveKind && first->kind != ShapeTextPainter::kTupletKind) return;
  const int tuplet = TextHelpers::parseIndexPair(TextHelpers::trim(value));
  first->kind = tuplet > 0 && start.barIndex == end.barIndex ? ShapeTextPainter::kTupletKind
                                                             : ShapeTextPainter::kCurveKind;
  if (last != nullptr) last->kind = -first->kind;
  SpanShapeList::setNodeValueInRange(start, end, tuplet, root);
}

}  // namespace

SpanShapeList::SpanShapeList() = default;
SpanShapeList::~SpanShapeList() = default;

ShapeTextPainter* SpanShapeList::getShape(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return shapes_[static_cast<std::size_t>(index)].get();
}

void SpanShapeList::clear() {
  shapes_.clear();
  startedBoxes_.clear();
  widestBox_ = 0.0f;
}

void SpanShapeList::noteStartedBox(const ShapeTextPainter& shape) {
  if (shape.startPos.barIndex < 0) return;
  const BoxValue& box = shape.box;
  // Edges out of order, or one that is not a number, meet no box.
  if (!(box.x1 <= box.x2) || !(box.y1 <= box.y2)) return;
  widestBox_ = std::max(widestBox_, box.x2 - box.x1);
  const auto at = std::upper_bound(startedBoxes_.begin(), startedBoxes_.end(), box.x1,
                                   [](float x, const StartedBox& started) { return x < started.box.x1; });
  startedBoxes_.insert(at, {box, shape.startPos.rowIndex});
}

ShapeTextPainter* SpanShapeList::addShape(const ElementReader& root, int kind, const PositionRecord& start,
                                          const PositionRecord& end, float x1, float y1, float x2, float y2) {
  if (!(x1 < x2)) return nullptr;
  auto shape = std::make_unique<ShapeTextPainter>(&root.model);
  copySpanLevels(start, shape->startPos);
  copySpanLevels(end, shape->endPos);
  shape->kind = kind;
  // The layout's box of the shape, not yet a box a hit may rely on.
  shape->box.x1 = x1;
  shape->box.y1 = y1;
  shape->box.x2 = x2;
  shape->box.y2 = y2;
  noteStartedBox(*shape);
  shapes_.push_back(std::move(shape));
  return shapes_.back().get();
}

void SpanShapeList::appendCopy(const ShapeTextPainter& shape) {
  shapes_.push_back(std::make_unique<ShapeTextPainter>(shape));
  noteStartedBox(shape);
}

void SpanShapeList::readFromText(int index, TextView text, ElementReader& root) {
  const ShapeTextPainter* shape = getShape(index);
  if (shape == nullptr) return;
  for (const PropertyItem& item : PropertyItem::parse(text)) {
    if (item.key == texts::kKeyText) {
      applySpanText(*shape, item.value, root);
    } else if (isBothEndsKey(item.key)) {
      const Text whole = propertyItem(item.key, item.value);
      for (const PositionRecord* end : {&shape->startPos, &shape->endPos}) {
        if (ElementPainter* part = root.resolveElement(end)) part->applyAttributes(-1, whole);
      }
    }
  }
}

float SpanShapeList::overhangInBox(int rowIndex, float x1, float y1, float x2, float y2,
                                   std::array<float, 2>& extents) const {
  if (x2 <= x1) return 0.0f;
  const float left = x1 + kSideInset;
  const float top = y1 + kSideInset;
  const float right = x2 - kSideInset;
  const float bottom = y2 - kBottomInset;
  float across = 0.0f;
  float down = 0.0f;
  auto first = startedBoxes_.begin();
  auto last = startedBoxes_.end();
  // A shape whose left edge lies right of the box, or further left of it than the widest shape
  // is wide, cannot meet it; the bound's margin covers its rounding. Edges that are not numbers
  // leave every shape to the test.
  if (!std::isnan(left) && !std::isnan(right)) {
    const float from = left - widestBox_ - (std::abs(left) + widestBox_) * kBoundMargin - 1.0f;
    if (from <= left) {
      first = std::lower_bound(first, last, from,
                               [](const StartedBox& started, float x) { return started.box.x1 < x; });
    }
    last = std::upper_bound(first, last, right,
                            [](float x, const StartedBox& started) { return x < started.box.x1; });
  }
  // The largest reaches: the order the shapes are met in does not change them.
  for (auto it = first; it != last; ++it) {
    const StartedBox& started = *it;
    const BoxValue& box = started.box;
    if (!box.intersects(left, top, right, bottom)) continue;
    const float reach = box.x2 - x1;
    if (reach > 0.0f && started.row == rowIndex) across = std::max(across, reach);
    const float depth = box.y2 - y1;
    if (depth > 0.0f) down = std::max(down, depth);
  }
  extents[0] = std::max(extents[0], across);
  extents[1] = std::max(extents[1], down);
  return across;
}

void SpanShapeList::setNodeValueInRange(const PositionRecord& start, const PositionRecord& end, int value,
                                        ElementReader& root) {
  if (start.barIndex < 0 || start.barIndex != end.barIndex || start.rowIndex != end.rowIndex) return;
  ElementOps* bar = root.getPart(start.barIndex);
  const ElementRecord* cell = root.resolveRecord(start);
  if (bar == nullptr || cell == nullptr) return;
  const int first = std::max(start.eventIndex, 0);
  const int last = std::min(end.eventIndex, cell->eventCount() - 1);
  for (int i = first; i <= last; ++i) cell->getNode(i)->tupletCode = value;
  bar->layout(root.rows);
}

}  // namespace vexnor
