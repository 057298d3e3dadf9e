// One span of a row on a laid-out line: a part that stands alone above or below its event
// (its span begins and ends at the part), or the stretch from a part that opens a line,
// curve or bracket to the part that closes it. The span layout keeps these in its two
// bands; a span refers to its parts by position only.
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

struct SpanRecord {
  static constexpr std::int64_t kBarKeyFactor = 10000;
  static constexpr std::int64_t kNodeKeyFactor = 100;
  // The order key of a position whose bar and event are both unset.
  static constexpr std::int64_t kUnsetKey = -(kBarKeyFactor + kNodeKeyFactor);
  // A box unit per event step.
  static constexpr std::int64_t kBoxUnitsPerKey = 10;

  // Orders positions along the line: bar first, then event; the line-start node's
  // events (-1, -2) sort just before the bar's first event.
  static std::int64_t orderKey(const PositionRecord& position) {
    return kBarKeyFactor * position.barIndex + kNodeKeyFactor * position.eventIndex;
  }
  // The key the stacking boxes are built from: the event weighs 1 here.
  static std::int64_t boxKey(const PositionRecord& position) {
    return kBarKeyFactor * position.barIndex + position.eventIndex;
  }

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

  bool hasStart() const { return startPos.barIndex >= 0; }
  bool hasEnd() const { return endPos.barIndex >= 0; }
  // Opened at a part and still open at the line's end: the next line carries it in.
  bool carriesOver() const {
    return startPos.barIndex >= 0 && startPos.rowIndex >= 0 && startPos.partIndex >= 0 && !hasEnd();
  }

  // Bar, row, event, part and span shape level of the opening part; unset when the span
  // began on an earlier line.
  PositionRecord startPos;
  // The same of the closing part; unset while the span is open.
  PositionRecord endPos;
  // The opening part's kind; the closing part's (negative) kind for a span whose start
  // lies on an earlier line.
  int kind = 0;
  // Placed height in the band, from the band's base line outwards.
  float offset = 0.0f;
  // The span's own height.
  float baseHeight = 0.0f;
  SpanBox box;
};

}  // namespace vexnor
