// One page of the layout: its lines in order (rows of header text blocks first, then lines
// of bars), how far down it is filled, the durations it spans and its box on the view.
// Made by each layout pass; the engine and painters read it afterwards.
#pragma once

#include <memory>
#include <vector>

#include "layout/box_holder.h"
#include "layout/layout_line.h"
#include "model/box_value.h"

namespace vexnor {

class LayoutLineList {
 public:
  LayoutLineList() { box.reset(); }

  // Appends the line; the page then ends where it ends.
  void addLine(std::shared_ptr<LayoutLine> line);
  // The first line of bars that holds the bar; none when none does.
  LayoutLine* findLine(int barIndex) const;
  // The lines of bars on the page (header rows are not counted).
  int countUnmarkedLines() const;

  // y reached on the page: the top of the line that did not fit, or the last line's bottom.
  float usedHeight = 0.0f;
  // A line of bars is shared with the LineCache.
  std::vector<std::shared_ptr<LayoutLine>> lines;
  // Filled when the page is drawn.
  std::vector<BoxHolder> hitBoxes;
  float widestLead = 0.0f;
  // Durations from the start of the score: the previous page's end, and this page's.
  int startTime = -1;
  int endTime = -1;
  // The page's rectangle on the view, set when it is drawn.
  BoxValue box;
};

}  // namespace vexnor
