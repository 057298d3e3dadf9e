/*
 * Gives each new line its serial number and hands out its row slots by checked index.
 */
#include "layout/layout_line.h"

#include <atomic>

namespace vexnor {
namespace {

std::uint64_t nextLineSerial() {
  static std::atomic<std::uint64_t> made{0};
  // The atomic increment returns a different number to each caller, starting at 1.
  return ++made;
}

}  // namespace

LayoutLine::LayoutLine(int key) : serial(nextLineSerial()), lineKey(key) {}

void LayoutLine::createSlots(int count) {
  // Without the clear, resize would keep the old slots' contents.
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
