#include "layout/layout_line.h"

namespace vexnor {

void LayoutLine::createSlots(int count) {
  slots.clear();
  slots.resize(static_cast<std::size_t>(count > 0 ? count : 0));
}

LinePainterSlot* LayoutLine::slot(int row) {
  if (row < 0 || row >= slotCount()) return nullptr;
  return &slots[static_cast<std::size_t>(row)];
}

const LinePainterSlot* LayoutLine::slot(int row) const {
  if (row < 0 || row >= slotCount()) return nullptr;
  return &slots[static_cast<std::size_t>(row)];
}

}  // namespace vexnor
