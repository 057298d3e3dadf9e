/*
 * Fills a page line by line and looks up its lines of bars.
 */
#include "layout/layout_line_list.h"

#include <algorithm>

namespace vexnor {

void LayoutLineList::addLine(std::shared_ptr<LayoutLine> line) {
  if (line == nullptr) return;
  // The line's values are read before the move below, which leaves the pointer null.
  endTime = line->endTime;
  widestLead = std::max(widestLead, line->firstBarLead);
  lines.push_back(std::move(line));
}

LayoutLine* LayoutLineList::findLine(int barIndex) const {
  for (const auto& line : lines) {
    // Header rows are passed over, as holdsBar is false for them.
    if (line->holdsBar(barIndex)) return line.get();
  }
  return nullptr;
}

int LayoutLineList::countUnmarkedLines() const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](const auto& line) { return line->isTextLine == 0; }));
}

}  // namespace vexnor
