// One numbered group of a row's note-name lines on one laid-out line: the horizontal
// extents collected for the n-th note name of the row's events, and whether they are drawn.
#pragma once

#include <vector>

#include "model/box_value.h"

namespace vexnor {

struct BoxGroup {
  bool visible = false;
  // In the order they were made; each is drawn as a line through its vertical centre.
  std::vector<BoxValue> boxes;
};

}  // namespace vexnor
