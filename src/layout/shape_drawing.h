// What one span shape is drawn from: the values its layout hands over, also read back from
// its specification to draw it again.
#pragma once

#include "foundation/text.h"

namespace vexnor {

struct ShapeDrawing {
  int rowType = 0;    // type of the row that holds the span
  int kind = 0;       // span kind; the sign tells which end made it and does not change the shape
  int startBar = -1;  // bar of the start; -1: the span began on an earlier line
  int endBar = -1;    // bar of the end; -1: the span goes on to a later line
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  Text label;           // may hold a second part after the label separator, and marker texts
  Text fontSpec;        // of the label
  float size = 0.0f;    // of the label font; also the base of the scaled gaps
  float offset = 0.0f;  // placed height in the span's band (kept, not drawn from)
  float bow = 0.0f;     // thickness across the length: the height of wedges, curves, brackets
  int direction = 0;    // negative: a curve opens downwards; 1 and 2 place a glyph row
  float angle = 0.0f;   // degrees about (x1, y1)

  bool hasStart() const { return startBar >= 0; }
  bool hasEnd() const { return endBar >= 0; }
};

}  // namespace vexnor
