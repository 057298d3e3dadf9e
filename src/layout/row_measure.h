// What the line measuring finds for one row over the bars of a line.
#pragma once

namespace vexnor {

struct RowMeasure {
  float aboveMax = 0.0f;
  float belowMax = 0.0f;
  float topMargin = 0.0f;
  float bottomMargin = 0.0f;
  float bodyMax = 0.0f;
  // The row's spacing from the line's index entry.
  float lineSpacing = 0.0f;
  float extra1 = 0.0f;
  float extra2 = 0.0f;
  // How many rows of tablature a staff or tablature row's spans make room for.
  int count = 0;
};

}  // namespace vexnor
