#include <gtest/gtest.h>

#include <limits>

#include "layout/line_layout_fixture.h"

namespace vexnor {
namespace {

constexpr int kHalf = 1;  // value code of a half note
constexpr float kBarsLeft = 1000.0f;
constexpr float kMainWidth = 20.0f;

class ColumnPlacementTest : public test_support::LineLayoutTest {
 protected:
  std::shared_ptr<LayoutLine> placed(int first, int last, float* width = nullptr) {
    renderer_->invalidateLines();
    auto l = line(1, first, last);
    const float w = renderer_->placeColumns(kBarsLeft, 0.0f, *l);
    if (width != nullptr) *width = w;
    return l;
  }
  LayoutNode& event(int bar, int row, int index) { return score_->event(bar, row, index); }
  // Main parts kMainWidth wide: the width each claims in its column.
  void widenMainParts(int bars, int rows) {
    for (int b = 0; b < bars; ++b) {
      for (int r = 0; r < rows; ++r) {
        for (const auto& node : score_->cell(b, r).events) {
          node->findMainPart();
          if (node->mainPart == nullptr) continue;
          node->mainPart->naturalWidth = kMainWidth;
          node->mainPart->scaleX = 1.0f;
        }
      }
    }
  }
};

TEST_F(ColumnPlacementTest, RowsStartingTogetherShareTheirColumn) {
  // Row 0: two quarters; row 1: a half. Both start at column 0.
  score_->addRow(0);
  score_->addRow(0);
  score_->addBars(1);
  score_->addEvent(0, 0);
  score_->addEvent(0, 0);
  score_->addEvent(0, 1, kHalf);
  widenMainParts(1, 2);
  float width = 0.0f;
  placed(0, 0, &width);
  EXPECT_EQ(event(0, 0, 0).startColumn, 0);
  EXPECT_EQ(event(0, 0, 1).startColumn, 128);
  EXPECT_EQ(event(0, 1, 0).startColumn, 0);
  // Column 0 holds both rows' main parts.
  EXPECT_GE(event(0, 0, 0).columnOffset, 2.0f * kMainWidth);
  EXPECT_EQ(event(0, 1, 0).columnOffset, event(0, 0, 0).columnOffset);
  // The longer row sum: both of row 0's offsets.
  EXPECT_FLOAT_EQ(score_->bar(0).alignedWidth, event(0, 0, 0).columnOffset + event(0, 0, 1).columnOffset);
  EXPECT_EQ(width, score_->bar(0).alignedWidth);
}

TEST_F(ColumnPlacementTest, AnEventCollectsTheColumnsSinceTheEventBeforeIt) {
  // Over two bars, row 0 holds two halves a bar and row 1 four quarters: a second half
  // collects the columns of the second and the third quarter, and nothing before them.
  score_->addRow(0);
  score_->addRow(0);
  score_->addBars(2);
  constexpr int kHalfValue = -1;  // twice a quarter, the default value
  for (int b = 0; b < 2; ++b) {
    score_->addEvent(b, 0, kHalfValue);
    score_->addEvent(b, 0, kHalfValue);
    for (int i = 0; i < 4; ++i) score_->addEvent(b, 1);
  }
  widenMainParts(2, 2);
  placed(0, 1);
  for (int b = 0; b < 2; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(event(b, 0, 1).startColumn, event(b, 1, 2).startColumn);
    EXPECT_GE(event(b, 1, 1).columnOffset, kMainWidth);
    EXPECT_FLOAT_EQ(event(b, 0, 0).columnOffset, event(b, 1, 0).columnOffset);
    EXPECT_FLOAT_EQ(event(b, 0, 1).columnOffset, event(b, 1, 1).columnOffset + event(b, 1, 2).columnOffset);
  }
  EXPECT_EQ(event(1, 0, 0).startColumn, score_->bar(0).contentLength);
}

TEST_F(ColumnPlacementTest, EventsStartingBeforeTheColumnReachedGetNoOffset) {
  struct Case {
    const char* name;
    int firstDuration;
  };
  // The second event starts before the first one's start + 1, or far past the arrays.
  for (const Case c :
       {Case{"negative", -200}, Case{"zero", 0}, Case{"huge", std::numeric_limits<int>::max()}}) {
    SCOPED_TRACE(c.name);
    startOver();
    score_->addRow(0);
    score_->addBars(1);
    for (int i = 0; i < 3; ++i) score_->addEvent(0, 0);
    event(0, 0, 0).effectiveDuration = c.firstDuration;
    placed(0, 0);
    EXPECT_EQ(event(0, 0, 1).columnOffset, 0.0f);
    EXPECT_GE(event(0, 0, 0).columnOffset, 0.0f);
  }
}

TEST_F(ColumnPlacementTest, ARowWithoutEventsAlignsNothing) {
  score_->addRow(0);
  score_->addBars(2);
  for (int b = 0; b < 2; ++b) score_->cell(b, 0).events.clear();
  float width = -1.0f;
  placed(0, 1, &width);
  EXPECT_EQ(width, 0.0f);
  EXPECT_EQ(score_->bar(0).alignedWidth, 0.0f);
  EXPECT_EQ(score_->bar(1).alignedWidth, 0.0f);
}

TEST_F(ColumnPlacementTest, OnlyALineStartBarAtPositionZeroKeepsItsLeadingSpace) {
  score_->addRow(0);
  score_->addBars(2);
  for (int b = 0; b < 2; ++b) {
    score_->addEvent(b, 0);
    score_->bar(b).leadGap = 7.0f;
  }
  struct Case {
    int position;
    float firstLead;
  };
  for (const Case c : {Case{0, 7.0f}, Case{1, 0.0f}}) {
    SCOPED_TRACE(c.position);
    score_->bar(0).linePosition = c.position;
    score_->bar(1).linePosition = c.position + 1;
    placed(0, 1);
    for (int b = 0; b < 2; ++b) {
      const ElementOps& bar = score_->bar(b);
      const float cellStart = score_->cell(b, 0).box.x1;
      const float lead = b == 0 ? c.firstLead : 7.0f;
      EXPECT_FLOAT_EQ(event(b, 0, 0).box.x1 - cellStart, lead) << b;
      EXPECT_FLOAT_EQ(bar.secondBox.x1, b == 0 ? kBarsLeft : kBarsLeft + score_->bar(0).width);
    }
  }
}

TEST_F(ColumnPlacementTest, ColumnsPastTheLineLimitAreIgnoredAndLeaveNothingBehind) {
  score_->addRow(0);
  score_->addRow(0);
  score_->addBars(3);
  for (int b = 0; b < 3; ++b) {
    score_->addEvent(b, 0);
    score_->addEvent(b, 1);
  }
  widenMainParts(3, 2);
  float small = 0.0f;
  placed(2, 2, &small);
  const float smallOffset = event(2, 0, 0).columnOffset;
  ASSERT_GT(small, 0.0f);

  // The second bar's events start just before the limit, the third's past it.
  score_->bar(0).contentLength = PageRenderer::kColumnCount - 64;
  placed(0, 2);
  EXPECT_EQ(event(1, 0, 0).startColumn, PageRenderer::kColumnCount - 64);
  EXPECT_GE(event(2, 0, 0).startColumn, PageRenderer::kColumnCount);

  // What that line left in the kept arrays does not reach the next line.
  float again = 0.0f;
  placed(2, 2, &again);
  EXPECT_EQ(again, small);
  EXPECT_EQ(event(2, 0, 0).columnOffset, smallOffset);
}

}  // namespace
}  // namespace vexnor
