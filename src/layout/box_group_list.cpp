/*
 * Collects horizontal extents per group number and draws them as lines. addBox grows the list on
 * demand and joins an overlapping extent to the first box it meets, cutBox splits a box around a
 * gap, and drawGroupLines draws the boxes of a visible group. Groups made by addBox start hidden,
 * so their visible flag must be set before they are drawn.
 */
#include "layout/box_group_list.h"

#include <algorithm>

#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

// Edges included, as the extents of touching note names merge.
bool overlaps(const BoxValue& b, float x1, float y1, float x2, float y2) {
  return std::max(b.x1, x1) <= std::min(b.x2, x2) && std::max(b.y1, y1) <= std::min(b.y2, y2);
}

BoxValue makeBox(float x1, float y1, float x2, float y2) {
  BoxValue box;
  box.set(x1, y1, x2, y2);
  return box;
}

}  // namespace

const std::vector<BoxValue>* BoxGroupList::getGroupBoxes(int index) const {
  if (index < 0 || index >= groupCount()) return nullptr;
  return &groups[static_cast<std::size_t>(index)].boxes;
}

BoxGroup* BoxGroupList::group(int index) {
  if (index < 0 || index >= groupCount()) return nullptr;
  return &groups[static_cast<std::size_t>(index)];
}

void BoxGroupList::addBox(int index, float x1, float y1, float x2, float y2) {
  if (index < 0) return;
  if (index >= groupCount()) groups.resize(static_cast<std::size_t>(index) + 1);
  std::vector<BoxValue>& boxes = groups[static_cast<std::size_t>(index)].boxes;
  for (BoxValue& b : boxes) {
    if (overlaps(b, x1, y1, x2, y2) && x1 <= b.x2) {
      // Box 10 to 20 given 18 to 30 becomes 10 to 30; its left edge and height stay.
      b.x2 = x2;
      return;
    }
  }
  boxes.push_back(makeBox(x1, y1, x2, y2));
}

void BoxGroupList::cutBox(int index, float x1, float y1, float x2, float y2) {
  BoxGroup* g = group(index);
  if (g == nullptr) return;
  std::vector<BoxValue>& boxes = g->boxes;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    BoxValue& b = boxes[i];
    if (!overlaps(b, x1, y1, x2, y2) || b.x1 > x1 || x2 > b.x2) continue;
    // Box 10 to 50 cut by 20 to 30 leaves 10 to 20 and 30 to 50. The end is saved before b.x2
    // changes, and b must not be used after the insert, which may move the boxes.
    const float oldEnd = b.x2;
    b.x2 = x1;
    boxes.insert(boxes.begin() + static_cast<std::ptrdiff_t>(i) + 1, makeBox(x2, y1, oldEnd, y2));
    return;
  }
}

void BoxGroupList::drawGroupLines(GraphicsHub& hub, int index) const {
  if (index < 0 || index >= groupCount()) return;
  const BoxGroup& g = groups[static_cast<std::size_t>(index)];
  if (!g.visible) return;
  for (const BoxValue& b : g.boxes) {
    const float cy = b.y1 + (b.y2 - b.y1) / 2.0f;
    hub.drawLine(b.x1, cy, b.x2, cy);
  }
}

}  // namespace vexnor
