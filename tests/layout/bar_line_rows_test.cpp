// A bar line runs along the line systems of its rows: a row that has none in the bar (its cell
// holds no events, or its parts were never drawn, so its line box has no height) gets no bar
// line, wherever its stale line box lies, at a line's start or inside it.
#include <gtest/gtest.h>

#include <vector>

#include "layout/element_group_fixture.h"

namespace vexnor {
namespace {

using Shapes = std::vector<std::vector<double>>;
constexpr float kX = 100.0f;
constexpr int kMidLine = 1;
constexpr int kLineStart = 0;

class BarLineRowsTest : public test_support::ElementGroupTest {};

TEST_F(BarLineRowsTest, ARowWithoutALineSystemDrawsNoBarLine) {
  struct Case {
    const char* name;
    int barPosition;
  };
  for (const Case c : {Case{"inside a line", kMidLine}, Case{"at a line's start", kLineStart}}) {
    SCOPED_TRACE(c.name);
    cells_.clear();
    rows_.clear();
    addRow(-3, 100.0f);
    // A shown sub-row without a line system: its line box never placed, left at the page's top.
    addRow(-3, 100.0f, 1, ItemRecord::kSubRowKind);
    cells_.back().lineBox.set(0.0f, 0.0f, 500.0f, 0.0f);
    cells_.back().hasLines = false;
    addRow(-3, 300.0f);
    group_->barStyle = 1;
    group_->effectiveStyle = 1;
    group_->measureStyle(1.0f);
    surface_->clear();
    group_->layoutAndDraw(kX, *hub_, cells_, false, c.barPosition, rows_, true, c.barPosition == kLineStart,
                          false, 1.0f);
    // Along the two staves only: nothing at the top of the page.
    EXPECT_EQ(rects(), (Shapes{{100, 100, 2, 40}, {100, 300, 2, 40}}));
  }
}

}  // namespace
}  // namespace vexnor
