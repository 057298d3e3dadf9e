// What a layout pass knew at the start of one line of bars: the running values it carries
// from bar to bar and line to line, and where the line ended. The next pass takes up the
// lines before an edit from these and stops once it reaches a line start as it was.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/text.h"
#include "layout/layout_line.h"

namespace vexnor {

struct LineStart {
  // The line's first and last bar.
  int bar = 0;
  int lastBar = -1;
  int lineKey = 0;
  int barNumber = 0;
  int sectionCount = 0;
  int position = -1;
  int restartBar = 0;
  // Whether the restart bar's opening group was still open.
  bool groupOpen = false;
  std::int64_t total = 0;
  float y = 0.0f;
  bool pageBreakPending = false;
  // Pages finished before the line, and lines (header rows too) already on its page.
  int pageCount = 0;
  int linesOnPage = 0;
  float contentWidth = 0.0f;
  float contentHeight = 0.0f;
  int linesPerPage = 0;
  std::array<float, 4> margins{};
  Text runningTimeSignature;
  Text runningLabel;
  std::shared_ptr<LayoutLine> previous;
  // A digest of what the line's first bar reads from the bar and the line before it.
  std::uint64_t carried = 0;
};

}  // namespace vexnor
