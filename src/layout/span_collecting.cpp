// Collecting a row's spans over a line: the line-start node of each cell (with the spans
// carried over from the previous line), the events, and the line-end node; then the bands
// are stacked and the above band's offsets settled against the parts that pin them.
#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/span_layout.h"
#include "layout/span_positions.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

constexpr int kMainKind = LayoutNode::kMainKind;
// Rows of a negative type close every span in the below band and add this many gaps
// above the row.
constexpr float kNegativeRowGapFactor = 1.5f;

// A special node's parts rebuilt: only its main part, which divides its above parts
// (before it) from its below parts (after it).
void resetSpecialNode(LayoutNode& node) {
  node.parts.clear();
  node.mainPart = nullptr;
  node.mainPartIndex = 0;
  node.addMainPart(0, 0, texts::kSpanMainPartText);
}

void measureSpecialNode(LayoutNode& node, const ElementOps& bar, const ItemRecord& item, float scale) {
  node.layoutWithDefaults(scale * 100.0f, {}, item.fontSize, bar.measureLength);
}

// The other rows: closing parts walk back from the last part (below the main part first),
// opening parts forward (above it first).
void walkEvent(SpanLayout& layout, const LayoutNode& node, int bar, int event) {
  SpanLayout::Band* band = &layout.belowSpans;
  for (int j = node.partCount() - 1; j >= 0; --j) {
    const int kind = node.getPart(j)->kind;
    if (kind < 0) SpanLayout::openOrCloseSpan(*band, kind, bar, event, j);
    if (kind == kMainKind) band = &layout.aboveSpans;
  }
  band = &layout.aboveSpans;
  for (int j = 0; j < node.partCount(); ++j) {
    const int kind = node.getPart(j)->kind;
    if (kind > 0) SpanLayout::openOrCloseSpan(*band, kind, bar, event, j);
    if (kind == kMainKind) band = &layout.belowSpans;
  }
}

// Rows of a negative type close every span below; group-A kinds open below as well.
void walkNegativeRowEvent(SpanLayout& layout, const LayoutNode& node, int bar, int event) {
  for (int j = node.partCount() - 1; j >= 0; --j) {
    const int kind = node.getPart(j)->kind;
    if (kind < 0) SpanLayout::openOrCloseSpan(layout.belowSpans, kind, bar, event, j);
  }
  SpanLayout::Band* band = &layout.aboveSpans;
  for (int j = 0; j < node.partCount(); ++j) {
    const ElementPainter& part = *node.getPart(j);
    if (part.kind > 0) {
      SpanLayout::Band& target = part.isKindGroupA() ? layout.belowSpans : *band;
      SpanLayout::openOrCloseSpan(target, part.kind, bar, event, j);
    }
    if (part.kind == kMainKind) band = &layout.belowSpans;
  }
}

// The span that begins or ends at the part after the span's end part: a closing part with
// nothing resolvable at its start takes the height of what follows it.
const SpanRecord* spanAfterEnd(const SpanLayout& layout, const SpanRecord& span) {
  const SpanEnd& end = span.end;
  return layout.findSpanAt(end.bar, end.isSet() ? layout.row() : PositionRecord::kUnset, end.event,
                           end.part + 1);
}

}  // namespace

float SpanLayout::collectSpans(ElementReader& reader, const ElementBuilder& rows, int firstBar, int lastBar,
                               int row, float scale, const SpanLayout* previous, float gap, int count) {
  aboveSpans.clear();
  belowSpans.clear();
  row_ = row;
  const ItemRecord* item = nullptr;
  for (int b = firstBar; b <= lastBar; ++b) {
    ElementOps* bar = reader.getPart(b);
    if (bar == nullptr || row < 0 || row >= static_cast<int>(bar->cells.size())) continue;
    const ItemRecord* rowItem = rows.getItem(row);
    if (rowItem == nullptr) continue;
    item = rowItem;
    ElementRecord* cell = bar->getRecord(row);
    if (cell == nullptr) continue;

    // A line-start node holds the parts of the spans carried in from the line before; a
    // cell they do not reach keeps none, since its main part alone would open nothing.
    if (b == firstBar && previous != nullptr && !previous->carriedKinds().empty()) {
      cell->firstNode = std::make_unique<LayoutNode>(cell->model, cell->graphics);
      LayoutNode& start = *cell->firstNode;
      resetSpecialNode(start);
      for (auto it = previous->aboveSpans.rbegin(); it != previous->aboveSpans.rend(); ++it) {
        if (it->carriesOver())
          start.addPart(LayoutNode::kFront, it->kind, 0, 0, texts::kSpanContinuationText);
      }
      for (const SpanRecord& span : previous->belowSpans) {
        if (span.carriesOver())
          start.addPart(LayoutNode::kAppend, span.kind, 0, 0, texts::kSpanContinuationText);
      }
      start.mainPart = nullptr;
      start.findMainPart();
      measureSpecialNode(start, *bar, *item, scale);
      Band* band = &aboveSpans;
      for (int j = 0; j < start.partCount(); ++j) {
        const int kind = start.getPart(j)->kind;
        if (kind == kMainKind) {
          band = &belowSpans;
        } else if (kind > 0) {
          openOrCloseSpan(*band, kind, b, span_positions::kLineStartEvent, j);
        }
      }
    } else {
      cell->firstNode.reset();
    }

    const bool negativeRow = ItemRecord::isNegativeType(item->type);
    for (int k = 0; k < static_cast<int>(cell->events.size()); ++k) {
      LayoutNode& node = *cell->events[static_cast<std::size_t>(k)];
      if (negativeRow) {
        walkNegativeRowEvent(*this, node, b, k);
      } else {
        walkEvent(*this, node, b, k);
      }
    }
  }

  // A line keeps its bands until it is measured again: no room is kept for more spans.
  aboveSpans.shrink_to_fit();
  belowSpans.shrink_to_fit();
  aboveHeight = stackSpans(aboveSpans, row, reader, item);
  belowHeight = stackSpans(belowSpans, row, reader, item);
  noteCarriedKinds();
  if (item == nullptr) return aboveHeight;

  float t = 0.0f;
  if (ItemRecord::isNegativeType(item->type)) {
    for (auto it = aboveSpans.rbegin(); it != aboveSpans.rend(); ++it) {
      SpanRecord& span = *it;
      if (span.kind == 2 || span.kind == kMainKind || span.kind == LayoutNode::kHeadLikeKind) {
        t = span.offset;
        continue;
      }
      if (span.kind == LayoutNode::kDiagramKind) {
        if (count == 1 && (item->type == -2 || item->type == -1)) span.offset += kNegativeRowGapFactor * gap;
        t = span.offset;
        continue;
      }
      const ElementPainter* element = span_positions::partAt(reader, positionOf(span.start));
      if (element == nullptr) {
        element = span_positions::partAt(reader, positionOf(span.end));
        if (element != nullptr) {
          if (const SpanRecord* after = spanAfterEnd(*this, span)) t = after->offset;
        }
      }
      span.offset = t;
      if (element != nullptr) span.offset += span_positions::heightOf(*element);
    }
    aboveHeight += kNegativeRowGapFactor * gap;
    return aboveHeight;
  }

  for (auto it = aboveSpans.rbegin(); it != aboveSpans.rend(); ++it) {
    SpanRecord& span = *it;
    const ElementPainter* element = span_positions::partAt(reader, positionOf(span.start));
    if (element == nullptr) {
      element = span_positions::partAt(reader, positionOf(span.end));
      if (element == nullptr) continue;
      if (const SpanRecord* after = spanAfterEnd(*this, span)) t = after->offset;
    }
    if (element->style != 0 && element->style != 3) {
      span.offset = t + span_positions::heightOf(*element);
    } else {
      t = span.offset;
    }
  }
  return aboveHeight;
}

void SpanLayout::noteCarriedKinds() {
  carriedKinds_.clear();
  for (const Band* band : {&aboveSpans, &belowSpans}) {
    for (const SpanRecord& span : *band) {
      if (!span.carriesOver()) continue;
      carriedKinds_ += numbers::formatInt(span.kind);
      carriedKinds_.push_back(texts::kOutsideKindSeparator);
    }
  }
}

float SpanLayout::aboveHeightInRange(int firstBar, int lastBar) const {
  float height = 0.0f;
  for (const SpanRecord& span : aboveSpans) {
    const int endBar = span.hasEnd() ? span.end.bar : lastBar;
    if (span.start.bar <= lastBar && endBar >= firstBar) height = std::max(height, span.offset);
  }
  return height;
}

const SpanRecord* SpanLayout::findSpanAt(int bar, int row, int event, int part) const {
  // An unset end lies on no row.
  auto matches = [&](const SpanEnd& e) {
    return e.bar == bar && (e.isSet() ? row_ : PositionRecord::kUnset) == row && e.event == event &&
           e.part == part;
  };
  for (const SpanRecord& span : aboveSpans) {
    if (matches(span.start) || matches(span.end)) return &span;
  }
  return nullptr;
}

SpanRecord& SpanLayout::openOrCloseSpan(Band& band, int kind, int bar, int event, int part) {
  const SpanEnd here{bar, event, part};
  if (kind >= 1) {
    SpanRecord& span = band.emplace_back();
    span.start = here;
    if (SpanRecord::isPointKind(kind)) span.end = here;
    span.kind = kind;
    return span;
  }
  for (auto it = band.rbegin(); it != band.rend(); ++it) {
    const bool sameEvent = it->start.bar == bar && it->start.event == event;
    if (it->kind == -kind && !it->hasEnd() && !sameEvent) {
      it->end = here;
      return *it;
    }
  }
  SpanRecord& span = band.emplace_back();
  span.end = here;
  span.kind = kind;
  return span;
}

}  // namespace vexnor
