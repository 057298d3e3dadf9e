// Asks the processor for the parts of the score that the MIDI export of one row will read next.
//
// The score is a tree of heap objects (a bar's cells, a cell's events, an event's parts) and the
// export walks one row's cells bar after bar, so each read would wait on memory in turn. Asked
// for a few bars ahead, one link of the chain a bar (a bar seven ahead, its cell, the cell's
// events, their parts), and the parts of the events two ahead and the sounding heads of the
// next, those waits overlap with the work on the notes instead of adding up.
// Only hints: nothing is read that the export would not read, and the result never changes.
#pragma once

#include <cstddef>

namespace vexnor {

class ElementReader;
class ElementRecord;
class LayoutNode;

class RowReadAhead {
 public:
  RowReadAhead(const ElementReader& bars, int row) : bars_(bars), row_(row) {}

  // Before the row's cell of bar b is read.
  void beforeBar(int b) const;
  // Before event i of bar b's cell is read.
  void beforeEvent(int b, const ElementRecord& cell, std::size_t i) const;

 private:
  // The events ahead of the one read are looked for this many bars on.
  static constexpr int kEventBars = 2;

  const ElementRecord* cellAt(int b) const;
  // The event `ahead` events after event i of bar b's cell; none beyond kEventBars bars on.
  const LayoutNode* eventAhead(int b, const ElementRecord& cell, std::size_t i, std::size_t ahead) const;

  const ElementReader& bars_;
  int row_;
};

}  // namespace vexnor
