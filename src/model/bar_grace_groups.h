// Grace events in a cell: the run of grace events before a main event and the
// run after it are each measured as one group, whose total width and height
// offset the main event keeps (in its main part's first and second lists) so
// that its drawing leaves room for them.
#pragma once

namespace vexnor {

class ElementRecord;

class BarGraceGroups {
 public:
  // Walks the measured events of the cell in order. sizePercent is the
  // document's size percent the events were measured at.
  static void place(ElementRecord& cell, float sizePercent);
};

}  // namespace vexnor
