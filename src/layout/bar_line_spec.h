// The text that describes a bar-line style: parts joined by the part separator, each a row of
// items "name:width" (solid lines, dashed lines, spaces and dots, left to right), widths in
// units of the bar's scale. Measuring reads part 0; the drawing picks the part it draws.
#pragma once

#include <vector>

#include "foundation/text.h"

namespace vexnor {

struct BarLineItem {
  enum class Kind { kSolid, kDashed, kSpace, kDots, kOther };
  Kind kind = Kind::kOther;
  float width = 0.0f;
};

struct BarLineMeasure {
  float total = 0.0f;
  // Width before the first solid line; -1 when the part has none.
  float leadIn = -1.0f;
  // Width after the last solid line.
  float tail = 0.0f;
};

class BarLineSpec {
 public:
  // The pattern text of style 1 to 8; none (empty) for other numbers. The joined forms replace
  // styles 4 and 5 where a repeat end meets a repeat start.
  static TextView forStyle(int index, bool joined = false);

  // The part at the index; the empty text when the pattern has no such part.
  static Text part(TextView spec, int index);
  // The items of one part, empty items left out. An item without a readable width is
  // malformed and counts as a width of 0.
  static std::vector<BarLineItem> items(TextView part);
  // Part 0's widths.
  static BarLineMeasure measure(TextView spec);
  // measure(forStyle(index)), worked out once per style: every bar of every pass asks for it.
  // Zero widths for a number without a pattern.
  static BarLineMeasure measureStyle(int index);
};

}  // namespace vexnor
