/*
 * Small scores are built event by event and taken through SpanLayout in two steps: collectSpans
 * gathers the span parts of one row over a range of bars, and drawSpans places single marks and
 * turns spans into shapes in a SpanShapeList. The results are read back by parsing the
 * specification each shape leaves, so positions, labels and bars are compared and not pixels.
 * Collecting has to come before drawing, because the request repeats the range and row type stored
 * then, and the boxes must be placed before collecting.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/common_util.h"
#include "layout/layout_texts.h"
#include "layout/score_builder.h"
#include "layout/shape_spec.h"
#include "layout/span_layout.h"
#include "model/span_shape_list.h"

namespace vexnor {
namespace {

using test_support::ScoreBuilder;

constexpr float kBaseY = 50.0f;
constexpr float kPartHeight = 10.0f;

class SpanDrawingTest : public test_support::ScoreTest {
 protected:
  // The painters in shapes_ keep a pointer to the application state, so they and the layout go
  // before the base class takes down what it set up.
  void TearDown() override {
    shapes_.clear();
    layout_ = SpanLayout();
    ScoreTest::TearDown();
  }
  // Parts are attached to events, so the events must exist first. With the default of two per bar
  // a span can start at event 0 and end at event 1 of one bar.
  int makeScore(int bars, int eventsPerBar = 2) {
    const int row = score_->addRow(0);
    score_->addBars(bars);
    for (int b = 0; b < bars; ++b) {
      for (int k = 0; k < eventsPerBar; ++k) score_->addEvent(b, row);
    }
    return row;
  }
  void collect(int row, int firstBar, int lastBar) {
    score_->setPartSizes(kPartHeight, 20.0f);
    score_->placeBoxes();
    // The null pointer says that no line came before. A span carried over from an earlier line
    // needs that line's layout here, which is why one test below collects by itself.
    layout_.collectSpans(*root_, rows_, firstBar, lastBar, row, 1.0f, nullptr, 4.0f, 0);
    firstBar_ = firstBar;
    lastBar_ = lastBar;
    rowType_ = rows_.getItem(row)->type;
  }
  void draw(int pass, bool above = true) {
    SpanDrawing request;
    request.hub = hub_.get();
    request.appState = state_.get();
    request.reader = root_.get();
    request.rows = &rows_;
    request.shapes = &shapes_;
    request.settings = settings_.get();
    request.firstBar = firstBar_;
    request.lastBar = lastBar_;
    request.lineLeft = 0.0f;
    // The boxes are counted from bar 0, so the line reaches to the right edge of its last bar even
    // when it begins later: three bar widths for bars 1 to 2.
    request.lineWidth = ScoreBuilder::kBarWidth * static_cast<float>(lastBar_ + 1);
    request.baseY = kBaseY;
    request.above = above;
    request.pass = pass;
    request.rowType = rowType_;
    layout_.drawSpans(request);
  }
  // The field text of each drawn shape of the kind.
  std::vector<ShapeSpec> drawnShapes(int kind) const {
    std::vector<ShapeSpec> out;
    for (int i = 0; i < shapes_.size(); ++i) {
      const ShapeTextPainter& shape = *shapes_.getShape(i);
      // The kind is compared with its sign, so 5 and -5 are told apart. A shape without a
      // specification was not laid out and does not count.
      if (shape.kind != kind || shape.spec.empty()) continue;
      if (std::optional<ShapeSpec> spec = ShapeSpec::parse(shape.spec)) out.push_back(*spec);
    }
    return out;
  }

  SpanLayout layout_;
  SpanShapeList shapes_;
  int firstBar_ = 0;
  int lastBar_ = 0;
  int rowType_ = 0;
};

// Pass 0 draws both sorts, pass 1 leaves out the wedge running from event 0 to event 1, and pass 2
// draws that wedge but leaves the bounds checked here unset.
TEST_F(SpanDrawingTest, PassesSplitSameAndDifferentElements) {
  struct Case {
    int pass;
    bool markDrawn;
    std::size_t spanningShapes;
  };
  for (const Case c : {Case{0, true, 1}, Case{1, true, 0}, Case{2, false, 1}}) {
    const int row = makeScore(1);
    const PositionRecord mark = score_->addPart(0, row, 0, 4, u"x");
    score_->addPart(0, row, 0, 5);
    score_->addPart(0, row, 1, -5);
    collect(row, 0, 0);
    // Cleared after collecting, so that isSet tells what this one draw did.
    score_->part(ScoreBuilder::at(0, row, 0, mark.partIndex + 1)).bounds.reset();
    draw(c.pass);
    EXPECT_EQ(score_->part(ScoreBuilder::at(0, row, 0, mark.partIndex + 1)).bounds.isSet, c.markDrawn)
        << c.pass;
    EXPECT_EQ(drawnShapes(5).size(), c.spanningShapes) << c.pass;
    startOver();
  }
}

// One part is enough for these kinds and gives a shape of kind 1. Kind 15 runs from bar 1 to the
// right edge of its cell and goes on (end bar -1); kind 16 comes from the left edge (start bar -1)
// and ends in bar 1.
TEST_F(SpanDrawingTest, SinglePartKindsRunToTheirCellEdges) {
  struct Case {
    int kind;
    bool runsRight;
  };
  for (const Case c : {Case{15, true}, Case{16, false}}) {
    const int row = makeScore(2);
    score_->addPart(1, row, 1, c.kind);
    collect(row, 0, 1);
    draw(0);
    const auto shapes = drawnShapes(1);
    ASSERT_EQ(shapes.size(), 1u) << c.kind;
    const ElementRecord& cell = score_->cell(1, row);
    if (c.runsRight) {
      EXPECT_FLOAT_EQ(shapes[0].x1 + shapes[0].width, cell.box.x2);
      EXPECT_EQ(shapes[0].startBar, 1);
      EXPECT_EQ(shapes[0].endBar, -1);
    } else {
      EXPECT_FLOAT_EQ(shapes[0].x1, cell.box.x1);
      EXPECT_EQ(shapes[0].startBar, -1);
      EXPECT_EQ(shapes[0].endBar, 1);
    }
    startOver();
  }
}

TEST_F(SpanDrawingTest, SpansRunToAndFromTheLineEdges) {
  const int row = makeScore(3);
  score_->addPart(1, row, 0, -5);  // opened on an earlier line
  score_->addPart(2, row, 0, 7);   // goes on to the next line
  collect(row, 1, 2);
  draw(0);
  const ElementOps& first = score_->bar(1);
  const auto closing = drawnShapes(-5);
  ASSERT_EQ(closing.size(), 1u);
  // Positions count from the line's left edge, 0, and not from bar 0, so the bar's own place does
  // not enter. The opening group takes room only when its style is above 0.
  EXPECT_FLOAT_EQ(closing[0].x1, first.leadGap + (first.openingGroup.effectiveStyle > 0
                                                      ? first.openingGroup.width - first.openingGroup.tail
                                                      : 0.0f));
  EXPECT_EQ(closing[0].label, texts::kSpanContinuationText);
  const auto open = drawnShapes(7);
  ASSERT_EQ(open.size(), 1u);
  const ElementGroup& end = score_->bar(2).closingGroup;
  EXPECT_FLOAT_EQ(open[0].x1 + open[0].width, 3 * ScoreBuilder::kBarWidth - end.width + end.leadIn);
}

// A wedge left open at the end of one line is carried into the next line's line-start node
// and drawn there from after the first bar's clef and time-signature columns to its end.
TEST_F(SpanDrawingTest, SpanCarriedInFromTheLineBeforeStartsAfterTheHeaderColumns) {
  const int row = makeScore(2);
  score_->addPart(0, row, 1, 5);
  score_->addPart(1, row, 1, -5);
  ElementOps& second = score_->bar(1);
  // Two different widths, so a column left out or counted twice shows in the sum: 30 + 12 makes 42
  // beyond the lead gap and the group.
  second.nameColumn = 30.0f;
  second.timeSignatureColumn = 12.0f;
  score_->setPartSizes(kPartHeight, 20.0f);
  score_->placeBoxes();
  // The earlier line has to be collected first, since the second call takes the open wedge from
  // it. The carried span keeps its opening kind, 5, whereas an end without any start is drawn as
  // -5.
  SpanLayout before;
  before.collectSpans(*root_, rows_, 0, 0, row, 1.0f, nullptr, 4.0f, 0);
  layout_.collectSpans(*root_, rows_, 1, 1, row, 1.0f, &before, 4.0f, 0);
  firstBar_ = 1;
  lastBar_ = 1;
  draw(0);
  const auto shapes = drawnShapes(5);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].startBar, -1);
  EXPECT_EQ(shapes[0].endBar, 1);
  const float groupRoom =
      second.openingGroup.effectiveStyle > 0 ? second.openingGroup.width - second.openingGroup.tail : 0.0f;
  EXPECT_FLOAT_EQ(shapes[0].x1, second.leadGap + 30.0f + 12.0f + groupRoom);
}

TEST_F(SpanDrawingTest, LabelTakesTheEndText) {
  const int row = makeScore(1);
  // The placeholder in the start's label is replaced by the label of the end part, "to".
  const Text label = Text(u"from ") + texts::kSpanEndTextPlaceholder;
  score_->addPart(0, row, 0, 8, label);
  score_->addPart(0, row, 1, -8, u"to");
  collect(row, 0, 0);
  draw(0);
  const auto shapes = drawnShapes(8);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].label, u"from to");
}

TEST_F(SpanDrawingTest, EndMarksMoveTheLineOffTheirMiddle) {
  const int row = makeScore(1);
  const PositionRecord start = score_->addPart(0, row, 0, 13, u"m");
  score_->addPart(0, row, 1, -13, texts::kSpanEndMarkText);
  collect(row, 0, 0);
  draw(0);
  const auto shapes = drawnShapes(13);
  ASSERT_EQ(shapes.size(), 1u);
  const ElementPainter& mark = score_->part(start);
  // The line begins six thin line widths to the right of the start mark and not at its middle.
  EXPECT_FLOAT_EQ(shapes[0].x1, mark.bounds.x2 + 6.0f * CommonUtil::thinLineWidth(*state_));
}

// A head the event's measuring moved to the other side of the stem (walking forward to the
// main head) is drawn a head's width to the left, on positional staff rows only.
TEST_F(SpanDrawingTest, DisplacedHeadsStandOnTheOtherSideOfTheStem) {
  struct Case {
    const char* name;
    int rowType;
    bool displacedHeads;
    int displacedForward;
    float shift;
  };
  // The shift needs all three at once: a staff row, an event with moved heads and a forward step
  // other than 0. Each later case takes one of them away.
  const Case cases[] = {
      {"moved head", LayoutNode::kStaffMode, true, 1, -20.0f},
      {"head left in place", LayoutNode::kStaffMode, true, 0, 0.0f},
      {"event without moved heads", LayoutNode::kStaffMode, false, 1, 0.0f},
      {"other rows", 0, true, 1, 0.0f},
  };
  for (const Case& c : cases) {
    const int row = score_->addRow(c.rowType);
    score_->addBars(1);
    score_->addEvent(0, row);
    const PositionRecord head = score_->addPart(0, row, 0, LayoutNode::kHeadKind, u"5");
    LayoutNode& event = score_->event(0, row, 0);
    event.displacedHeads = c.displacedHeads;
    score_->part(head).setDisplacedForward(c.displacedForward);
    collect(row, 0, 0);
    draw(0);
    const ElementPainter& part = score_->part(head);
    // Worked out from the laid-out event, so that only the shift remains in the difference; 20 is
    // the width passed to setPartSizes.
    const float inPlace = event.box.x1 + (event.width - part.mainWidth) / 2.0f + part.getScaledWidth();
    EXPECT_FLOAT_EQ(part.bounds.x1 - inPlace, c.shift) << c.name;
    startOver();
  }
}

TEST(SpanBowTest, BowGrowsWithTheLength) {
  constexpr float h = 4.0f;
  struct Case {
    float length;
    float bow;
  };
  // Lengths and bows are both multiples of h, from 352 long with a bow of 20 down to 8 long with a
  // bow of 4.
  for (const Case c : {Case{88 * h, 5 * h}, Case{72 * h, 4 * h}, Case{40 * h, 3 * h}, Case{20 * h, 2.5f * h},
                       Case{2 * h, h}}) {
    EXPECT_FLOAT_EQ(SpanLayout::bowHeight(c.length, h), c.bow) << c.length / h;
  }
}

TEST_F(SpanDrawingTest, BowTextBowsTheCurve) {
  // Two bars of four events make the span long enough for its bow to exceed the part height of 10,
  // which the last check requires.
  const int row = makeScore(2, 4);
  score_->addPart(0, row, 0, 1, texts::kSpanBowText);
  score_->addPart(1, row, 3, -1);
  collect(row, 0, 1);
  draw(0);
  const auto shapes = drawnShapes(1);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_FLOAT_EQ(shapes[0].bow, SpanLayout::bowHeight(shapes[0].width, kPartHeight));
  EXPECT_GT(shapes[0].bow, kPartHeight);
}

}  // namespace
}  // namespace vexnor
