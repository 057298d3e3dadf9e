// The bars of a score changed since a reader last took them: the range from the first to the
// last bar laid out again or given a break code, and whether bars were added, removed or
// replaced (then every bar's place may differ). The score's root keeps one for each of its two
// readers and its bars report to both, so that neither finds what changed by going through
// every bar.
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
  // Every bar from the index to the end, whatever the count becomes.
  void noteFrom(int index) {
    note(index);
    last = std::numeric_limits<int>::max();
  }
  bool empty() const { return last < first && !reordered; }
};

// The two readers' ranges: the page layout's, and the row text the panel's text bar keeps
// (bars that only moved are changed bars to it, the bars before them stay as they were).
struct BarChangeLog {
  BarChangeRange layout;
  BarChangeRange rowText;

  void note(int index) {
    layout.note(index);
    rowText.note(index);
  }
  // Bars were added, removed or replaced from the index on.
  void reorderFrom(int index) {
    layout.reordered = true;
    rowText.noteFrom(index);
  }
};

}  // namespace vexnor
