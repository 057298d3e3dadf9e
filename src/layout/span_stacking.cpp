// Stacking a band: each span first stands at its own height; then, round after round,
// spans that overlap a span they must clear are lifted above it, until a round lifts
// nothing or the round limit is reached.
#include <algorithm>
#include <vector>

#include "layout/element_painter.h"
#include "layout/span_layout.h"
#include "layout/span_positions.h"
#include "model/element_reader.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

// A span with no end element reaches this many bars past its start: to the line's end.
constexpr std::int64_t kOpenEndBars = 9000;

// Whether the edges overlap, equal edges counting.
bool overlaps(const SpanBox& a, const SpanBox& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// The raise of a pinned span at one of its ends: by the main part's height while it stands
// lower, when its part lies before its event's main part.
struct MainPartRaise {
  bool applies = false;
  float mainHeight = 0.0f;

  void apply(SpanRecord& span) const {
    if (applies && span.offset < mainHeight) span.offset += mainHeight;
  }
};

MainPartRaise raiseAt(const SpanRecord& span, ElementReader& reader, const PositionRecord& eventPosition) {
  LayoutNode* node = span_positions::nodeAt(reader, eventPosition);
  if (node == nullptr) return {};
  const int mainIndex = node->findMainPart();
  const ElementPainter* main = node->mainPart;
  if (main == nullptr) return {};
  return {.applies = span.start.part < mainIndex, .mainHeight = span_positions::heightOf(*main)};
}

bool asksFixedPlace(const ElementPainter* part) {
  return part != nullptr && part->style != 0 && part->style != 3;
}

// What pins a span, found once: the positions do not change while a band is stacked, and
// the stacking asks for every pair of spans in every round.
struct Pin {
  bool pinned = false;
  MainPartRaise atStart;
  MainPartRaise atEnd;

  // Pinned spans are raised each time they are asked about, as they always were.
  bool check(SpanRecord& span) const {
    atStart.apply(span);
    atEnd.apply(span);
    return pinned;
  }
};

Pin pinOf(const SpanRecord& span, const PositionRecord& start, const PositionRecord& end,
          ElementReader& reader, const ItemRecord* item) {
  Pin pin;
  if (asksFixedPlace(span_positions::partAt(reader, start))) {
    pin.atStart = raiseAt(span, reader, start);
    pin.pinned = true;
  }
  if (asksFixedPlace(span_positions::partAt(reader, end))) {
    pin.atEnd = raiseAt(span, reader, end);
    pin.pinned = true;
  }
  if (item != nullptr && ItemRecord::isNegativeType(item->type)) {
    const int kind = span.kind;
    if (kind != 2 && kind != LayoutNode::kMainKind && kind != LayoutNode::kDiagramKind &&
        kind != LayoutNode::kHeadLikeKind) {
      pin.pinned = true;
    }
  }
  return pin;
}

}  // namespace

float SpanLayout::stackSpans(Band& band, int row, ElementReader& reader, const ItemRecord* item) {
  if (band.empty()) return 0.0f;
  float height = 0.0f;
  float previousBase = 0.0f;
  std::vector<StackedSpan> stacked;
  stacked.reserve(band.size());
  std::vector<Pin> pins;
  pins.reserve(band.size());
  std::vector<StackedSpan*> multiElement;
  for (SpanRecord& span : band) {
    const PositionRecord start = span.start.on(row);
    const PositionRecord end = span.end.on(row);
    const ElementPainter* startElement = span_positions::partAt(reader, start);
    const ElementPainter* endElement = span_positions::partAt(reader, end);
    const std::int64_t startKey = startElement != nullptr ? SpanRecord::boxKey(span.start) : -1;
    std::int64_t endKey = -1;
    if (endElement != nullptr) {
      endKey = SpanRecord::boxKey(span.end);
    } else if (startElement != nullptr) {
      endKey = SpanRecord::kBarKeyFactor * (span.start.bar + kOpenEndBars);
    }
    float base = previousBase;
    if (endElement != nullptr) {
      base = span_positions::heightOf(*endElement);
    } else if (startElement != nullptr) {
      base = span_positions::heightOf(*startElement);
    }
    const bool sameElement = startElement != nullptr && startElement == endElement;
    StackedSpan& placed = stacked.emplace_back(
        StackedSpan{&span, SpanRecord::placementBox(startKey, endKey, sameElement, base), base});
    if (!sameElement) multiElement.push_back(&placed);
    pins.push_back(pinOf(span, start, end, reader, item));
    span.offset = base;
    height = std::max(height, base);
    previousBase = base;
  }

  const int n = static_cast<int>(band.size());
  const auto pinned = [&](StackedSpan& s) {
    return pins[static_cast<std::size_t>(&s - stacked.data())].check(*s.span);
  };
  for (int round = 0; round < kMostLiftRounds; ++round) {
    bool lifted = false;
    auto test = [&](StackedSpan& other, StackedSpan& s) {
      if (pinned(other)) return;
      const float result = clearance(other, s);
      height = std::max(height, result);
      if (result > 0.0f) lifted = true;
    };
    for (int i = n - 1; i >= 0; --i) {
      StackedSpan& s = stacked[static_cast<std::size_t>(i)];
      if (pinned(s)) continue;
      const std::int64_t startKey = SpanRecord::orderKey(s.span->start);
      const std::int64_t endKey = SpanRecord::orderKey(s.span->end);
      if (startKey < 0) {
        for (StackedSpan& other : stacked) {
          if (SpanRecord::orderKey(other.span->start) >= endKey) continue;
          test(other, s);
        }
      }
      for (int j = i; j < n; ++j) test(stacked[static_cast<std::size_t>(j)], s);
      for (StackedSpan* other : multiElement) test(*other, s);
    }
    if (!lifted) break;
  }
  return height;
}

float SpanLayout::clearance(const StackedSpan& other, StackedSpan& stacked) {
  if (other.span == stacked.span) return 0.0f;
  const SpanRecord& u = *other.span;
  SpanRecord& span = *stacked.span;
  const std::int64_t cs = SpanRecord::orderKey(span.start);
  const std::int64_t es = SpanRecord::orderKey(span.end);
  const std::int64_t du = SpanRecord::orderKey(u.start);
  const std::int64_t eu = SpanRecord::orderKey(u.end);
  const bool openEnd = es < 0;
  const std::int64_t f = openEnd ? eu + 1 : es;
  const int sStartPart = span.start.part;
  const int sEndPart = span.end.part;
  const int uStartPart = u.start.part;
  const int uEndPart = u.end.part;
  constexpr std::int64_t unset = SpanRecord::kUnsetKey;

  const bool sameStartOpensLater = cs == du && sStartPart < uStartPart && !(eu == f && uEndPart < sEndPart);
  const bool strictlyInside = cs < du && du < f && cs < eu && eu < f;
  const bool sameEndClosesLater = eu == f && sEndPart < uEndPart;
  const bool bothCarriedOtherEndsFirst = du == cs && cs == unset && eu < f;
  const bool openOverCarried = openEnd && eu == unset && cs < du;
  if (!(sameStartOpensLater || strictlyInside || sameEndClosesLater || bothCarriedOtherEndsFirst ||
        openOverCarried)) {
    return 0.0f;
  }

  SpanBox& box = stacked.box;
  const float base = stacked.baseHeight;
  const SpanBox narrowed{box.x1 + 1, box.x2 - 1, box.y1 + 1.0f, box.y2 - 1.0f};
  if (!overlaps(narrowed, other.box)) return 0.0f;
  const float c = box.y2 - other.box.y1;
  if (!(c + 1.0f + base > span.offset)) return 0.0f;
  const float h = c + base;
  if (-box.y1 >= h) return 0.0f;
  box.y1 = -h;
  box.y2 = 0.0f;
  span.offset = h;
  return h;
}

}  // namespace vexnor
