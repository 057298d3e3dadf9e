/*
 * Checks how spans are collected from the parts of a small score, how they are stacked into
 * offsets, and how point parts are fitted against shapes already registered. A collecting test
 * builds a score with makeScore, adds opening, closing or point parts, calls finish to size and
 * place them, then runs collect and compares the bands and their ends. Where a span crosses a line
 * end, the second line is collected with the first line's layout as input, so the two passes have
 * to run in that order. The stacking tests pass spans built by hand straight to clearance or
 * stackSpans.
 */
#include "layout/span_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/common_util.h"
#include "layout/layout_texts.h"
#include "layout/score_builder.h"
#include "model/span_shape_list.h"

namespace vexnor {
namespace {

using test_support::ScoreBuilder;
using Side = ScoreBuilder::Side;

// The two signs of one number form a pair: a part of kind 5 opens a span and a part of kind -5
// closes it. A span with both ends carries the opening kind; one found by its close alone carries
// the closing kind.
constexpr int kOpen = 5;
constexpr int kClose = -5;

// Common form for the two position types, so that the position addPart returns can be compared
// with the end a span holds. The row takes no part in the comparison.
struct Levels {
  int bar;
  int event;
  int part;
};

Levels levelsOf(const PositionRecord& p) { return {p.barIndex, p.eventIndex, p.partIndex}; }
Levels levelsOf(const SpanEnd& e) { return {e.bar, e.event, e.part}; }

bool operator==(const Levels& a, const Levels& b) {
  return a.bar == b.bar && a.event == b.event && a.part == b.part;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Levels; without it a failed comparison would print raw bytes.
void PrintTo(const Levels& l, std::ostream* os) {
  *os << "(" << l.bar << ", " << l.event << ", " << l.part << ")";
}

// An end that was not found has -1 in all three levels. An event of -1 beside a real bar is
// something else: it names the line-start node of that bar's cell.
constexpr Levels kUnsetLevels{-1, -1, -1};

class SpanLayoutTest : public test_support::ScoreTest {
 protected:
  // One row of the type over count bars, each with two quarters; parts 10 high.
  int makeScore(int type, int bars) {
    const int row = score_->addRow(type);
    score_->addBars(bars);
    for (int b = 0; b < bars; ++b) {
      score_->addEvent(b, row);
      score_->addEvent(b, row);
    }
    return row;
  }
  // Has to follow the last addPart and come before collecting or stacking: the heights the tests
  // expect, such as 10 and 20, are built from the part height set here.
  void finish(float height = 10.0f) {
    score_->setPartSizes(height, 20.0f);
    score_->placeBoxes();
  }
  // The layout of the line before goes in as previous; null means that nothing is carried in. The
  // gap only shows in the expected height of negative rows, and the result is the height of the
  // above band.
  float collect(SpanLayout& layout, int firstBar, int lastBar, int row, const SpanLayout* previous = nullptr,
                float gap = 4.0f, int count = 0) {
    return layout.collectSpans(*root_, rows_, firstBar, lastBar, row, 1.0f, previous, gap, count);
  }
  // The spanning spans of the band (point spans of main parts left out).
  static std::vector<SpanRecord> spanning(const SpanLayout::Band& band) {
    std::vector<SpanRecord> out;
    for (const SpanRecord& span : band) {
      if (!SpanRecord::isPointKind(span.kind)) out.push_back(span);
    }
    return out;
  }
};

// ---- Collecting ----

TEST_F(SpanLayoutTest, SpanningKindOverTwoBarsMakesOneAboveSpan) {
  const int row = makeScore(0, 5);
  const PositionRecord open = score_->addPart(3, row, 0, kOpen);
  const PositionRecord close = score_->addPart(4, row, 1, kClose);
  finish();
  SpanLayout layout;
  collect(layout, 3, 4, row);
  const auto spans = spanning(layout.aboveSpans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].kind, kOpen);
  // Bar indexes count from the start of the score, not of the line: collecting begins at bar 3 and
  // the start still reads bar 3.
  EXPECT_EQ(levelsOf(spans[0].start), levelsOf(open));
  EXPECT_EQ(levelsOf(spans[0].end), levelsOf(close));
  // As a full position the end lies on the row, its part standing for the shape level.
  const PositionRecord start = layout.positionOf(spans[0].start);
  EXPECT_EQ(start.rowIndex, row);
  EXPECT_EQ(start.shapeIndex, open.partIndex);
  EXPECT_EQ(start.subPartCode, PositionRecord::kUnset);
  EXPECT_EQ(start.textBlockIndex, PositionRecord::kUnset);
  EXPECT_TRUE(spanning(layout.belowSpans).empty());
}

TEST_F(SpanLayoutTest, WalksGiveBandsAndEnds) {
  struct Case {
    const char* name;
    int rowType;
    // Parts of event 0 of bar 0, each above or below the main part, in the order added.
    std::vector<std::pair<int, Side>> parts;
    std::vector<int> aboveKinds;  // spanning and point kinds other than the main part
    std::vector<int> belowKinds;
  };
  // The first rows show that on row type 0 the side of the main part picks the band. On negative
  // rows the kind decides instead: a close added above still lands below, and on type -2 kind 5
  // goes below while kind 4 stays above. A close and an open in one event give two spans, not one.
  const Case cases[] = {
      {"point kind above", 0, {{4, Side::kAbove}}, {4}, {}},
      {"point kind below", 0, {{11, Side::kBelow}}, {}, {11}},
      {"a closing part never closes the span of its own event",
       0,
       {{kClose, Side::kAbove}, {kOpen, Side::kAbove}},
       {kClose, kOpen},
       {}},
      {"closing below the main part closes in the below band", 0, {{kClose, Side::kBelow}}, {}, {kClose}},
      {"negative rows close below", -1, {{kClose, Side::kAbove}}, {}, {kClose}},
      {"negative rows open group-A kinds below",
       -2,
       {{kOpen, Side::kAbove}, {4, Side::kAbove}},
       {4},
       {kOpen}},
  };
  for (const Case& c : cases) {
    const int row = makeScore(c.rowType, 1);
    for (const auto& [kind, side] : c.parts) score_->addPart(0, row, 0, kind, {}, side);
    finish();
    SpanLayout layout;
    collect(layout, 0, 0, row);
    // Main parts get point spans of their own, so they are filtered out along with heads. What
    // remains is compared in band order, so a change of order fails as well.
    auto kinds = [](const SpanLayout::Band& band) {
      std::vector<int> out;
      for (const SpanRecord& span : band) {
        if (span.kind != LayoutNode::kMainKind && span.kind != LayoutNode::kHeadKind)
          out.push_back(span.kind);
      }
      return out;
    };
    EXPECT_EQ(kinds(layout.aboveSpans), c.aboveKinds) << c.name;
    EXPECT_EQ(kinds(layout.belowSpans), c.belowKinds) << c.name;
    // Each case needs an empty score. The checks above are EXPECT and not ASSERT, so a failing
    // case still gets here and the next one starts clean.
    startOver();
  }
}

TEST_F(SpanLayoutTest, ClosingPartWithoutOpeningMakesSpanWithUnsetStart) {
  const int row = makeScore(0, 2);
  const PositionRecord close = score_->addPart(1, row, 0, kClose);
  finish();
  SpanLayout layout;
  collect(layout, 1, 1, row);
  const auto spans = spanning(layout.aboveSpans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].kind, kClose);
  EXPECT_EQ(levelsOf(spans[0].start), kUnsetLevels);
  EXPECT_EQ(layout.positionOf(spans[0].start).rowIndex, PositionRecord::kUnset)
      << "an unset end is on no row";
  EXPECT_EQ(levelsOf(spans[0].end), levelsOf(close));
}

TEST_F(SpanLayoutTest, OpenSpanIsCarriedOverToTheNextLine) {
  const int row = makeScore(0, 4);
  score_->addPart(1, row, 1, kOpen);
  const PositionRecord close = score_->addPart(3, row, 0, kClose);
  finish();
  SpanLayout first;
  collect(first, 0, 1, row);
  auto spans = spanning(first.aboveSpans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(levelsOf(spans[0].end), kUnsetLevels) << "open at the line's end";

  SpanLayout second;
  // Reads the spans the first pass left open, so that pass must be complete. The open span enters
  // bar 2's line-start node as a part ahead of the main part, which is why the node then holds two
  // parts.
  collect(second, 2, 3, row, &first);
  const LayoutNode& lineStart = *score_->cell(2, row).firstNode;
  ASSERT_EQ(lineStart.partCount(), 2);
  EXPECT_EQ(lineStart.getPart(0)->kind, kOpen);
  EXPECT_EQ(lineStart.getPart(0)->nameText, texts::kSpanContinuationText);
  EXPECT_EQ(lineStart.getPart(1)->kind, LayoutNode::kMainKind);
  spans = spanning(second.aboveSpans);
  ASSERT_EQ(spans.size(), 1u);
  // Bar 2, event -1 for the line-start node, part 0 for the carried part. The span starts anew on
  // this line and does not point back to bar 1, where it was opened.
  EXPECT_EQ(levelsOf(spans[0].start), (Levels{2, -1, 0}));
  EXPECT_EQ(levelsOf(spans[0].end), levelsOf(close));
}

// Only a cell that spans are carried into holds a line-start node: every other cell's
// would hold a main part alone, which opens nothing.
TEST_F(SpanLayoutTest, OnlyACellReachedByACarriedSpanKeepsALineStartNode) {
  const int row = makeScore(0, 4);
  score_->addPart(1, row, 1, kOpen);
  score_->addPart(3, row, 0, kClose);
  finish();
  SpanLayout first;
  collect(first, 0, 1, row);
  SpanLayout second;
  collect(second, 2, 3, row, &first);
  EXPECT_EQ(score_->cell(0, row).firstNode, nullptr) << "a first line has nothing carried in";
  EXPECT_EQ(score_->cell(1, row).firstNode, nullptr);
  EXPECT_NE(score_->cell(2, row).firstNode, nullptr) << "the open span is carried in";
  EXPECT_EQ(score_->cell(3, row).firstNode, nullptr) << "not at the line's start";

  // Laid out again without the line before, the cell keeps no node from the last pass.
  SpanLayout alone;
  collect(alone, 2, 3, row);
  EXPECT_EQ(score_->cell(2, row).firstNode, nullptr);
  EXPECT_EQ(spanning(alone.aboveSpans).size(), 1u) << "the close alone still spans";
}

TEST_F(SpanLayoutTest, NegativeRowsAddGapsAboveAndPinOtherKinds) {
  const int row = makeScore(-1, 1);
  score_->addPart(0, row, 0, 4);
  finish();
  SpanLayout layout;
  const float height = collect(layout, 0, 0, row, nullptr, 4.0f);
  // The main part's span (10) stands lowest; the pinned text mark keeps its own height
  // over the span below it, and the band grows by 1.5 gaps.
  EXPECT_FLOAT_EQ(height, 10.0f + 1.5f * 4.0f);
  // Part 0 is the mark: a part added above stands ahead of the main part.
  const SpanRecord* mark = layout.findSpanAt(0, row, 0, 0);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->kind, 4);
  // This 20 is more than the returned height of 16, so with a pinned mark the band's height is not
  // its largest offset.
  EXPECT_FLOAT_EQ(mark->offset, 10.0f + 10.0f);
}

TEST_F(SpanLayoutTest, AboveHeightInRangeTakesTheOverlappingSpans) {
  const int row = makeScore(0, 3);
  score_->addPart(0, row, 0, 4);
  score_->addPart(2, row, 0, kOpen);
  finish();
  SpanLayout layout;
  collect(layout, 0, 2, row);
  // Replaces the stacked offsets with known ones, 1 for spans starting in bar 0, 2 for bar 1 and 3
  // for bar 2, so that each result below tells which bar's spans were taken.
  for (SpanRecord& span : layout.aboveSpans) span.offset = static_cast<float>(span.start.bar + 1);
  EXPECT_FLOAT_EQ(layout.aboveHeightInRange(0, 0), 1.0f);
  // No part was added to bar 1; the 2 comes from the point spans of its main parts.
  EXPECT_FLOAT_EQ(layout.aboveHeightInRange(1, 1), 2.0f);
  EXPECT_FLOAT_EQ(layout.aboveHeightInRange(2, 5), 3.0f) << "an open span reaches the range's end";
  // The span opened in bar 2 has no end bar to stop it, so it also counts in a range wholly past
  // the score.
  EXPECT_FLOAT_EQ(layout.aboveHeightInRange(7, 9), 3.0f);
  EXPECT_EQ(layout.findSpanAt(9, row, 0, 0), nullptr);
}

// ---- Stacking ----

SpanRecord spanBetween(int startBar, int startEvent, int startPart, int endBar, int endEvent, int endPart) {
  SpanRecord span;
  span.start = {startBar, startEvent, startPart};
  span.end = {endBar, endEvent, endPart};
  span.kind = kOpen;
  return span;
}

// The box and offset stacking gives a span before the lifting rounds.
SpanLayout::StackedSpan place(SpanRecord& span, float base) {
  // The result points at the caller's span, which must outlive it; clearance writes a lifted
  // offset back through that pointer.
  span.offset = base;
  return {&span,
          SpanRecord::placementBox(SpanRecord::boxKey(span.start), SpanRecord::boxKey(span.end), false, base),
          base};
}

TEST(SpanClearanceTest, LiftRules) {
  struct Case {
    const char* name;
    SpanRecord s;
    SpanRecord u;
    float lift;
  };
  // The span s may be lifted over u. At an event both share, the part index decides: in the first
  // case s starts at part 0 against 1 and goes up, while in the third it also ends at part 1
  // against 0, and that blocks the lift. A lifted span ends at 20, its own 10 on top of the
  // other's 10.
  const Case cases[] = {
      {"same start, opens earlier in part order", spanBetween(3, 0, 0, 3, 2, 0),
       spanBetween(3, 0, 1, 3, 2, 0), 20},
      {"same start and end parts: neither lifts", spanBetween(3, 0, 1, 3, 2, 1),
       spanBetween(3, 0, 1, 3, 2, 1), 0},
      {"opens earlier but the other ends earlier", spanBetween(3, 0, 0, 3, 2, 1),
       spanBetween(3, 0, 1, 3, 2, 0), 0},
      {"other strictly inside", spanBetween(3, 0, 0, 3, 3, 0), spanBetween(3, 1, 0, 3, 2, 0), 20},
      {"other strictly outside", spanBetween(3, 1, 0, 3, 2, 0), spanBetween(3, 0, 0, 3, 3, 0), 0},
      {"same end, closes earlier in part order", spanBetween(3, 0, 0, 3, 2, 0), spanBetween(3, 1, 0, 3, 2, 1),
       20},
      {"disjoint", spanBetween(3, 0, 0, 3, 1, 0), spanBetween(3, 2, 0, 3, 3, 0), 0},
  };
  for (const Case& c : cases) {
    // Copies, because the cases are const and a lift changes the span's offset.
    SpanRecord s = c.s;
    SpanRecord u = c.u;
    SpanLayout::StackedSpan stackedS = place(s, 10.0f);
    const SpanLayout::StackedSpan stackedU = place(u, 10.0f);
    EXPECT_FLOAT_EQ(SpanLayout::clearance(stackedU, stackedS), c.lift) << c.name;
    if (c.lift > 0.0f) {
      EXPECT_FLOAT_EQ(s.offset, c.lift) << c.name;
    }
  }
}

TEST(SpanClearanceTest, StacksTheSameFarIntoTheScore) {
  // Float box edges lose the single-unit steps of the narrowed box past a few hundred bars;
  // integer keys stack two overlapping spans alike anywhere.
  for (const int bar : {3, 3000, 13000, 200000}) {
    SpanRecord s = spanBetween(bar, 0, 0, bar + 1, 0, 0);
    SpanRecord u = spanBetween(bar, 1, 0, bar, 3, 0);
    SpanRecord beside = spanBetween(bar + 1, 0, 1, bar + 1, 2, 0);
    SpanLayout::StackedSpan stackedS = place(s, 10.0f);
    const SpanLayout::StackedSpan stackedU = place(u, 10.0f);
    const SpanLayout::StackedSpan stackedBeside = place(beside, 10.0f);
    EXPECT_FLOAT_EQ(SpanLayout::clearance(stackedU, stackedS), 20.0f) << bar;
    // Touching only at the end event's step: the narrowed box keeps them apart.
    SpanRecord t = spanBetween(bar, 0, 0, bar + 1, 0, 0);
    // Has the same ends as s but starts fresh at 10, since the first clearance call has already
    // raised s to 20.
    SpanLayout::StackedSpan stackedT = place(t, 10.0f);
    EXPECT_FLOAT_EQ(SpanLayout::clearance(stackedBeside, stackedT), 0.0f) << bar;
  }
}

TEST_F(SpanLayoutTest, LiftingStopsAfterTheRoundLimit) {
  // Spans between the same two events, each forced up by every span whose parts come later;
  // listed so that each round lifts the chain by one more level.
  constexpr int kCount = 150;
  const int row = makeScore(0, 1);
  for (int i = 0; i < kCount; ++i) {
    score_->addPart(0, row, 0, kOpen);
    score_->addPart(0, row, 1, kClose);
  }
  finish(10.0f);
  SpanLayout::Band band;
  // Latest parts first: the front span has none later than its own and stays at 10, while the last
  // one is pushed by all the others.
  for (int i = kCount - 1; i >= 0; --i) band.push_back(spanBetween(0, 0, i, 0, 1, i));
  const float height = SpanLayout::stackSpans(band, row, *root_, rows_.getItem(row));
  // The chain starts at one level of 10 and gains a level per round, so the limit gives rounds + 1
  // levels. Without the limit it would reach 150 levels, or 1500; kCount must stay above rounds +
  // 1 for the limit to show.
  EXPECT_FLOAT_EQ(height, 10.0f * (SpanLayout::kMostLiftRounds + 1));
  EXPECT_FLOAT_EQ(band.front().offset, 10.0f);
}

TEST_F(SpanLayoutTest, PinnedSpanKeepsItsPlace) {
  struct Case {
    const char* name;
    int style;
    int rowType;
    float offset;  // of the span that the mark at its end would lift
  };
  // The free span gets the mark's 10 plus its own 10. A span pinned by style gets its own 10 plus
  // the main part's extent of 15, set below, and ignores the mark. On the negative row it keeps
  // just its 10.
  const Case cases[] = {
      {"free span is lifted over the mark", 0, 0, 20.0f},
      {"style 1 pins it, raised once above its event's main part", 1, 0, 25.0f},
      {"style 2 pins it", 2, 0, 25.0f},
      {"negative rows pin spanning kinds", 0, -3, 10.0f},
  };
  for (const Case& c : cases) {
    const int row = makeScore(c.rowType, 1);
    const PositionRecord mark = score_->addPart(0, row, 1, 4);
    const PositionRecord close = score_->addPart(0, row, 1, kClose);
    const PositionRecord open = score_->addPart(0, row, 0, kOpen);
    finish(10.0f);
    LayoutNode& first = score_->event(0, row, 0);
    first.mainPart->bottomExtent = 15.0f;
    score_->part(open).style = c.style;
    SpanLayout::Band band;
    band.push_back(spanBetween(0, 0, open.partIndex, 0, 1, close.partIndex));
    // The mark's position was recorded before the close joined the same event, hence one index
    // further on.
    band.push_back(spanBetween(0, 1, mark.partIndex + 1, 0, 1, mark.partIndex + 1));
    SpanLayout::stackSpans(band, row, *root_, rows_.getItem(row));
    EXPECT_FLOAT_EQ(band[0].offset, c.offset) << c.name;
    startOver();
  }
}

// ---- Fitting point parts ----

TEST_F(SpanLayoutTest, PointPartsMoveRightOfRegisteredShapes) {
  const int row = makeScore(0, 1);
  const PositionRecord mark = score_->addPart(0, row, 1, 4);
  finish(10.0f);
  score_->part(mark).style = 0;  // free to move: text marks are placed by style 3 at first
  SpanLayout layout;
  collect(layout, 0, 0, row);
  SpanShapeList shapes;
  // A shape over event 1's mark: from its left into the event by 15 units.
  const LayoutNode& event = score_->event(0, row, 1);
  const PositionRecord anyStart = ScoreBuilder::at(0, row, 0, 0);
  // The 50 must equal the base passed to fitPointParts below; otherwise the shape would not lie at
  // the mark's height and nothing would have to move.
  const float markTop = 50.0f + event.box.y1 - layout.findSpanAt(0, row, 1, 0)->offset;
  ASSERT_NE(shapes.addShape(*root_, 1, anyStart, anyStart, event.box.x1, markTop, event.box.x1 + 30.0f,
                            markTop + 10.0f),
            nullptr);
  // Shift and width are indexed by an event's startColumn, so only the column of the blocked event
  // may change.
  std::vector<float> shift(128000, 0.0f);
  std::vector<float> width(128000, 0.0f);
  std::vector<float> rowBase(4, 0.0f);
  std::array<float, 2> extents{};
  layout.fitPointParts(shift, width, *root_, shapes, rows_, *state_, 0, 50.0f, true, rowBase, extents);
  EXPECT_GT(shift[static_cast<std::size_t>(event.startColumn)], 0.0f);
  EXPECT_FLOAT_EQ(shift[static_cast<std::size_t>(score_->event(0, row, 0).startColumn)], 0.0f);
  // The fitted part is registered too, so the list grows beyond the one shape added above.
  EXPECT_GT(shapes.size(), 1);
}

TEST_F(SpanLayoutTest, PartsOutsideTheColumnArraysAreNotFitted) {
  const int row = makeScore(0, 1);
  score_->addPart(0, row, 0, 4);
  finish(10.0f);
  // The first index past the arrays; the other event's -1 lies just before them. Both must be
  // skipped, or fitting would index outside the vectors.
  score_->event(0, row, 0).startColumn = 128000;
  score_->event(0, row, 1).startColumn = -1;
  SpanLayout layout;
  collect(layout, 0, 0, row);
  SpanShapeList shapes;
  std::vector<float> shift(128000, 0.0f);
  std::vector<float> width(128000, 0.0f);
  std::vector<float> rowBase(1, 0.0f);
  std::array<float, 2> extents{};
  layout.fitPointParts(shift, width, *root_, shapes, rows_, *state_, 0, 50.0f, true, rowBase, extents);
  EXPECT_EQ(shapes.size(), 0);
}

}  // namespace
}  // namespace vexnor
