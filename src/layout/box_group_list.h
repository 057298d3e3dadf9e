// The note-name line groups of one row on one laid-out line (rows of the staff and
// tablature types): group n collects the extents of the n-th note name of each event, and
// each extent is drawn as one horizontal line. Group 0 is never filled. Each line slot owns
// one; the line painter clears it before it collects the row again. Engine thread only.
#pragma once

#include <vector>

#include "layout/box_group.h"

namespace vexnor {

class GraphicsHub;

class BoxGroupList {
 public:
  // The boxes of the group; none for a negative index or one past the groups.
  const std::vector<BoxValue>* getGroupBoxes(int index) const;
  BoxGroup* group(int index);
  int groupCount() const { return static_cast<int>(groups.size()); }

  // Makes every group up to the index (invisible, empty), then merges the extent into the
  // first box it touches (that box then ends at x2) or appends it as a box of its own.
  // Nothing is added for a negative index.
  void addBox(int index, float x1, float y1, float x2, float y2);
  // Cuts the rectangle out of the first box of the group that overlaps it and holds it
  // horizontally: that box ends at x1 and a new box from x2 to its old end follows it.
  void cutBox(int index, float x1, float y1, float x2, float y2);
  // Each box of a visible group as a line through its vertical centre, in the hub's current
  // colour and stroke width.
  void drawGroupLines(GraphicsHub& hub, int index) const;
  // Drops every group, before a line collects the row again.
  void clear() { groups.clear(); }

  float strokeWidth = 0.0f;
  std::vector<BoxGroup> groups;
};

}  // namespace vexnor
