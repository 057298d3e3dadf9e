// One paired mark of a bar line (a bracket, brace, bar or square bracket joining rows), as
// GlyphPainter collects it while a group draws its bar line row by row. Coordinates are page
// units of the drawing context, y down.
#pragma once

#include "model/box_value.h"

namespace vexnor {

struct GlyphBox {
  // The signed mark kind taken from the row; negative only for a close that found no open mark.
  int kind = 0;
  // GlyphPainter::kStartSide or kEndSide of the bar line; kDroppedSide marks it for removal.
  int side = 0;
  // Visible rows counted while the mark was built.
  int rowCount = 0;
  // The row that opened the mark; -1 when a close without an open mark made it.
  int startRow = 0;
  // The row that closed the mark; -1 while it is open.
  int endRow = 0;
  BoxValue box;
  // Set by the caller when the row that made or extended the mark was visible.
  bool placed = false;
};

}  // namespace vexnor
