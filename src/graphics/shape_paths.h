// The fixed shapes the element painters draw (arc bands, quadrilaterals, hooked and arched
// brackets, braces, open brackets), built as float paths in device units. Pure geometry: the
// drawing context fills or strokes them and decides whether anything is drawn at all.
// Every step is a 32-bit float operation, in the order written.
#pragma once

#include "platform/graphics/vector_path.h"

namespace vexnor {

class ShapePaths {
 public:
  ShapePaths() = delete;

  // A band between two arches over the chord from (x1, y1) to (x2, y1), rising from y1 away
  // from y2 by h = y2 - y1; `thickness` thick at the middle and meeting at both ends. The inner
  // arch runs backwards, so the non-zero fill leaves only the band.
  static VectorPath arcBand(float x1, float y1, float x2, float y2, float thickness);

  // The quadrilateral visiting the points in the order 1, 2, 4, 3: points 1 and 2 form one
  // edge, points 3 and 4 the opposite one.
  static VectorPath quadrilateral(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                  float y4);

  // The hook kinds of hookedLine.
  static constexpr int kHookLeft = 1;
  static constexpr int kHookNone = 2;
  static constexpr int kHookRight = 3;
  // A horizontal line at y1 with an optional curved hook coming from y2, `hook` long; an
  // empty path for any other kind.
  static VectorPath hookedLine(float x1, float y1, float x2, float y2, int kind, float hook);

  // A bracket with a hook at both ends, from the whole-unit x1 to x2 (already rounded).
  static VectorPath hookedBracket(float x1, float y1, float x2, float y2, float hook);
  // An arch from (x1, y2) to (x2, y2) over the span `span` (x2 - x1 in whole units), at most
  // 2.5 units of `unit` high, bulging towards y1 when `upward` and away from it otherwise.
  static VectorPath arch(float x1, float y1, float x2, float y2, float span, float unit, bool upward);

  // A curly brace whose two ends lie at (edge + reach, top) and (edge + reach, bottom) and
  // whose point lies at edge - 0.4 reach halfway down: it opens to the right for a positive
  // reach, to the left for a negative one.
  static VectorPath brace(float edge, float reach, float top, float bottom);

  // Three sides of a box, open at x2: (x2, y1) to (x1, y1) to (x1, y2) to (x2, y2).
  static VectorPath openBracket(float x1, float y1, float x2, float y2);

  // A closed rectangle from (x, y), w x h, whose corners are quarter ellipses `arc` across
  // (at most the side they sit on).
  static VectorPath roundedRectangle(float x, float y, float w, float h, float arc);
};

}  // namespace vexnor
