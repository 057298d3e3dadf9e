// The bars of a score changed since its page layout last took them: the range from the first
// to the last bar laid out again or given a break code, and whether bars were added, removed
// or replaced (then every bar's place may differ). The score's root keeps it and its bars
// report to it, so that a layout pass finds what changed without going through every bar.
#pragma once

#include <algorithm>
#include <limits>

namespace vexnor {

struct BarChangeRange {
  int first = std::numeric_limits<int>::max();
  int last = -1;
  bool reordered = false;

  void note(int index) {
    first = std::min(first, index);
    last = std::max(last, index);
  }
  bool empty() const { return last < first && !reordered; }
};

}  // namespace vexnor
