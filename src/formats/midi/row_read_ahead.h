// Asks the processor for the parts of the score that the MIDI export of one row will read next.
//
// The score is a tree of heap objects (a bar's cells, a cell's events, an event's parts) and the
// export walks one row's cells bar after bar, so each read would wait on memory in turn. Asked
// for a few steps ahead (the bar three ahead, its cell two ahead, that cell's events one ahead,
// the next event's parts), those waits overlap with the work on the notes instead of adding up.
// Only hints: nothing is read that the export would not read, and the result never changes.
#pragma once

#include <cstddef>

namespace vexnor {

class ElementReader;
class ElementRecord;

class RowReadAhead {
 public:
  RowReadAhead(const ElementReader& bars, int row) : bars_(bars), row_(row) {}

  // Before the row's cell of bar b is read.
  void beforeBar(int b) const;
  // Before event i of the cell is read.
  static void beforeEvent(const ElementRecord& cell, std::size_t i);

 private:
  const ElementRecord* cellAt(int b) const;

  const ElementReader& bars_;
  int row_;
};

}  // namespace vexnor
