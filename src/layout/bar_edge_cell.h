// What an element group reads of one cell (one row of its bar) to draw its bar line: the
// bar fills one per row from its cells before it draws its groups, so that the drawing
// depends on these few values only.
#pragma once

#include "model/box_value.h"

namespace vexnor {

struct BarEdgeCell {
  // No connection code stored: the header item is new.
  static constexpr int kNoCode = -1;

  // The row's visible extent in the bar; y2 not above y1 means the row is not shown.
  BoxValue visibleBox;
  // The row's line system: y1 its top line, y2 its bottom line.
  BoxValue lineBox;
  // Whether the row has a line system in this bar to draw a bar line along; lineBox holds
  // nothing of use otherwise.
  bool hasLines = true;
  // Vertical shifts of the bar line on the start and the end side.
  float startOffset = 0.0f;
  float endOffset = 0.0f;
  // The connection flags of the two sides.
  bool startConnected = false;
  bool endConnected = false;
  // The connection codes of the two sides (header items 3 and 4, value - 1): 0 no line,
  // 2 the line continues from the row above, -1 none set.
  int startCode = kNoCode;
  int endCode = kNoCode;
  // A sub-row that the bracket form passes over.
  bool skipSubRow = false;
};

}  // namespace vexnor
