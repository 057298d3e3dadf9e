// One row of one laid-out line: what the line measuring found for the row (margins, extents,
// spacings, heights, whether it is shown) and the row's spans and note-name line groups on
// the line. Owned by its LayoutLine.
#pragma once

#include "layout/box_group_list.h"
#include "layout/span_layout.h"

namespace vexnor {

struct LinePainterSlot {
  float topMargin = 0.0f;
  float bottomMargin = 0.0f;
  // Spacing above the row's group on this line.
  float groupSpacing = 0.0f;
  float extraSpace1 = 0.0f;
  float extraSpace2 = 0.0f;
  // The row's spacing from the line's index entry; 0 while the row is hidden.
  float lineRowSpacing = 0.0f;
  float aboveExtent = 0.0f;
  float belowExtent = 0.0f;
  float bodyHeight = 0.0f;
  float spanAboveHeight = 0.0f;
  SpanLayout spanLayout;
  float rowHeight = 0.0f;
  // A head row's height with its shown sub-rows.
  float groupHeight = 0.0f;
  BoxGroupList boxGroups;
  bool visible = false;
  bool hasMarkedCell = false;
  // Every cell of the row on this line is blank.
  bool allEmpty = true;
};

}  // namespace vexnor
