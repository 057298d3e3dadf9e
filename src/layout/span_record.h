// One span of a row on a laid-out line: a part that stands alone above or below its event
// (its span begins and ends at the part), or the stretch from a part that opens a line,
// curve or bracket to the part that closes it. The span layout keeps these in its two
// bands, one record for each such part of every event on the line, so a record holds only
// what the stacking and the drawing read: the two ends by bar, event and part on the
// layout's row, the kind and the placed height. The stacking box lives while a band is
// stacked only.
//
// Order keys and the stacking box's x edges are 64-bit integers: they grow with the bar
// index (a bar is worth 100000 box units), and as ints or floats they would overflow or
// lose the single-unit steps the lift rules compare after a few thousand bars.
#pragma once

#include <cstdint>

#include "model/position_record.h"

namespace vexnor {

// The extent a span takes for the collision tests: x in box units (10 per event step),
// y in band units from -(its top) to 0.
struct SpanBox {
  std::int64_t x1 = 0;
  std::int64_t x2 = 0;
  float y1 = 0.0f;
  float y2 = 0.0f;
};

// One end of a span: the bar, event and part levels of its part on the layout's row; all
// unset (-1) for an end that is not on the line. An end is set as a whole.
struct SpanEnd {
  int bar = PositionRecord::kUnset;
  int event = PositionRecord::kUnset;
  int part = PositionRecord::kUnset;

  bool isSet() const { return bar >= 0; }
  // The end's full position on the row, as the span shapes and the resolvers take it: the
  // part level stands for the span shape level too; unset throughout for an unset end.
  PositionRecord on(int row) const {
    PositionRecord position;
    if (!isSet()) return position;
    position.barIndex = bar;
    position.rowIndex = row;
    position.eventIndex = event;
    position.partIndex = part;
    position.shapeIndex = part;
    return position;
  }
};

struct SpanRecord {
  static constexpr std::int64_t kBarKeyFactor = 10000;
  static constexpr std::int64_t kNodeKeyFactor = 100;
  // The order key of a position whose bar and event are both unset.
  static constexpr std::int64_t kUnsetKey = -(kBarKeyFactor + kNodeKeyFactor);
  // A box unit per event step.
  static constexpr std::int64_t kBoxUnitsPerKey = 10;

  // Orders positions along the line: bar first, then event; the line-start node's
  // events (-1, -2) sort just before the bar's first event.
  static std::int64_t orderKey(const SpanEnd& end) {
    return kBarKeyFactor * end.bar + kNodeKeyFactor * end.event;
  }
  // The key the stacking boxes are built from: the event weighs 1 here.
  static std::int64_t boxKey(const SpanEnd& end) { return kBarKeyFactor * end.bar + end.event; }

  // Spans between different elements (or with an end that does not resolve) keep this many
  // box units clear of the event steps at either end.
  static constexpr std::int64_t kMultiElementInset = 5;

  // The first stacking box of a span from the start box key to the end box key, base high.
  static SpanBox placementBox(std::int64_t startKey, std::int64_t endKey, bool sameElement, float base) {
    const std::int64_t inset = sameElement ? 0 : kMultiElementInset;
    return SpanBox{kBoxUnitsPerKey * startKey + inset, kBoxUnitsPerKey * (endKey + 1) - inset, -base, 0.0f};
  }

  // Kinds whose span begins and ends at the part itself; every other positive kind opens
  // a span that the negated kind closes.
  static bool isPointKind(int kind) {
    switch (kind) {
      case 2:
      case 3:
      case 4:
      case 10:
      case 11:
      case 12:
      case 15:
      case 16:
      case 17:
      case 19:
        return true;
      default:
        return false;
    }
  }

  bool hasStart() const { return start.isSet(); }
  bool hasEnd() const { return end.isSet(); }
  // Opened at a part and still open at the line's end: the next line carries it in.
  bool carriesOver() const { return start.isSet() && start.part >= 0 && !hasEnd(); }

  // The opening part; unset when the span began on an earlier line.
  SpanEnd start;
  // The closing part; unset while the span is open.
  SpanEnd end;
  // The opening part's kind; the closing part's (negative) kind for a span whose start
  // lies on an earlier line.
  int kind = 0;
  // Placed height in the band, from the band's base line outwards.
  float offset = 0.0f;
};

// Every event on a line makes at least one record: they stay this small.
static_assert(sizeof(SpanRecord) == 32);

}  // namespace vexnor
