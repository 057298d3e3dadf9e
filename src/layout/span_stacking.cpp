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
  return {.applies = span.startPos.partIndex < mainIndex, .mainHeight = span_positions::heightOf(*main)};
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

Pin pinOf(const SpanRecord& span, ElementReader& reader, const ItemRecord* item) {
  Pin pin;
  if (asksFixedPlace(span_positions::partAt(reader, span.startPos))) {
    pin.atStart = raiseAt(span, reader, span.startPos);
    pin.pinned = true;
  }
  if (asksFixedPlace(span_positions::partAt(reader, span.endPos))) {
    pin.atEnd = raiseAt(span, reader, span.endPos);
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

float SpanLayout::stackSpans(Band& band, ElementReader& reader, const ItemRecord* item) {
  if (band.empty()) return 0.0f;
  float height = 0.0f;
  float previousBase = 0.0f;
  std::vector<SpanRecord*> multiElement;
  for (SpanRecord& span : band) {
    const ElementPainter* startElement = span_positions::partAt(reader, span.startPos);
    const ElementPainter* endElement = span_positions::partAt(reader, span.endPos);
    const std::int64_t startKey = startElement != nullptr ? SpanRecord::boxKey(span.startPos) : -1;
    std::int64_t endKey = -1;
    if (endElement != nullptr) {
      endKey = SpanRecord::boxKey(span.endPos);
    } else if (startElement != nullptr) {
      endKey = SpanRecord::kBarKeyFactor * (span.startPos.barIndex + kOpenEndBars);
    }
    float base = previousBase;
    if (endElement != nullptr) {
      base = span_positions::heightOf(*endElement);
    } else if (startElement != nullptr) {
      base = span_positions::heightOf(*startElement);
    }
    const bool sameElement = startElement != nullptr && startElement == endElement;
    span.box = SpanRecord::placementBox(startKey, endKey, sameElement, base);
    if (!sameElement) multiElement.push_back(&span);
    span.offset = base;
    span.baseHeight = base;
    height = std::max(height, base);
    previousBase = base;
  }

  const int n = static_cast<int>(band.size());
  std::vector<Pin> pins;
  pins.reserve(band.size());
  for (const SpanRecord& span : band) pins.push_back(pinOf(span, reader, item));
  const auto pinned = [&](SpanRecord& span) {
    return pins[static_cast<std::size_t>(&span - band.data())].check(span);
  };
  for (int round = 0; round < kMostLiftRounds; ++round) {
    bool lifted = false;
    auto test = [&](SpanRecord& other, SpanRecord& span) {
      if (pinned(other)) return;
      const float result = clearance(span.baseHeight, other, span);
      height = std::max(height, result);
      if (result > 0.0f) lifted = true;
    };
    for (int i = n - 1; i >= 0; --i) {
      SpanRecord& span = band[static_cast<std::size_t>(i)];
      if (pinned(span)) continue;
      const std::int64_t startKey = SpanRecord::orderKey(span.startPos);
      const std::int64_t endKey = SpanRecord::orderKey(span.endPos);
      if (startKey < 0) {
        for (SpanRecord& other : band) {
          if (SpanRecord::orderKey(other.startPos) >= endKey) continue;
          test(other, span);
        }
      }
      for (int j = i; j < n; ++j) test(band[static_cast<std::size_t>(j)], span);
      for (SpanRecord* other : multiElement) test(*other, span);
    }
    if (!lifted) break;
  }
  return height;
}

bool SpanLayout::isPinned(SpanRecord& span, ElementReader& reader, const ItemRecord* item) {
  return pinOf(span, reader, item).check(span);
}

float SpanLayout::clearance(float base, const SpanRecord& other, SpanRecord& span) {
  if (&other == &span) return 0.0f;
  const std::int64_t cs = SpanRecord::orderKey(span.startPos);
  const std::int64_t es = SpanRecord::orderKey(span.endPos);
  const std::int64_t du = SpanRecord::orderKey(other.startPos);
  const std::int64_t eu = SpanRecord::orderKey(other.endPos);
  const bool openEnd = es < 0;
  const std::int64_t f = openEnd ? eu + 1 : es;
  const int sStartPart = span.startPos.partIndex;
  const int sEndPart = span.endPos.partIndex;
  const int uStartPart = other.startPos.partIndex;
  const int uEndPart = other.endPos.partIndex;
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

  const SpanBox narrowed{span.box.x1 + 1, span.box.x2 - 1, span.box.y1 + 1.0f, span.box.y2 - 1.0f};
  if (!overlaps(narrowed, other.box)) return 0.0f;
  const float c = span.box.y2 - other.box.y1;
  if (!(c + 1.0f + base > span.offset)) return 0.0f;
  const float h = c + base;
  if (-span.box.y1 >= h) return 0.0f;
  span.box.y1 = -h;
  span.box.y2 = 0.0f;
  span.offset = h;
  return h;
}

}  // namespace vexnor
