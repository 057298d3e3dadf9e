/*
 * Drives a list of spans against a document with real, laid-out bars. Each added shape holds a
 * start, an end and a box: the boxes feed the overhang measurement, while readFromText goes from a
 * list index to the shape and through its two positions to the parts in the bars, where names,
 * kinds and tuplet codes are written. Tests that write to parts therefore append bars first, then
 * the span ends, then the shape. The list and the document last for a whole test, so cases that
 * reuse them clear the shapes or reset the codes first.
 */
#include "model/span_shape_list.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/bar_layout_fixture.h"
#include "model/document_root_fixture.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/position_record.h"

namespace vexnor {
namespace {

constexpr int kQuarter = 0;

// Levels left out stay at -1, so at(0, 1) names a row of a bar without an event or part.
PositionRecord at(int bar, int row, int event = -1, int part = -1) {
  PositionRecord position;
  position.barIndex = bar;
  position.rowIndex = row;
  position.eventIndex = event;
  position.partIndex = part;
  return position;
}

class SpanShapeListTest : public test_support::WithDocumentRoot<test_support::BarLayoutTest> {
 protected:
  void SetUp() override {
    WithDocumentRoot::SetUp();
    for (int i = 0; i < 2; ++i) {
      const int index = rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
      rows_.getItem(index)->type = -1;
    }
  }

  // Appends a 4/4 bar whose row-0 cell holds four quarters, laid out.
  ElementOps& appendBar() {
    // The reference points at the bar held by root_, so callers may change it in place, and it is
    // good only while the bar stays in the document.
    ElementOps& bar = *root_->getPart(root_->insertPart(ElementReader::kAppend, u"4/4"));
    for (int i = 0; i < 4; ++i) {
      // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
      // used in a function that returns a reference.
      EXPECT_NE(bar.addNodeDefault(0, ElementOps::kAppend, kQuarter, 0, 0, 0, 0, u"5", Text(), rows_),
                nullptr);
    }
    // Laid out only once the four events are in, so the bar starts each test with durations
    // already worked out.
    bar.layout(rows_);
    return bar;
  }

  LayoutNode& event(int bar, int index) const {
    // Neither the bar nor the event index is checked: both must exist, which after appendBar()
    // means events 0 to 3.
    return *root_->getPart(bar)->getRecord(0)->events[static_cast<std::size_t>(index)];
  }

  // A span end of the kind on the event: a part of its own; its position.
  PositionRecord spanEnd(int bar, int index, int kind) const {
    LayoutNode& node = event(bar, index);
    node.addPart(LayoutNode::kAppend, kind, 0, 0, Text());
    // The new part is the last one, so its index is the count less one. Repeated calls on one
    // event keep adding parts, and a caller must use the returned position rather than assume part
    // 0.
    return at(bar, 0, index, node.partCount() - 1);
  }

  // Dereferences the result at once, so the position must resolve to a part that exists.
  ElementPainter& partAt(const PositionRecord& position) const { return *root_->resolveElement(&position); }

  std::vector<int> tupletCodes(int bar) const {
    std::vector<int> codes;
    for (const auto& node : root_->getPart(bar)->getRecord(0)->events) codes.push_back(node->tupletCode);
    return codes;
  }

  SpanShapeList list_;
};

// ---- Adding and finding shapes ----

TEST_F(SpanShapeListTest, AddedShapeTakesTheSpanLevelsKindAndBox) {
  // The levels come back in the order bar, row, event, part, sub-part, shape, text block. The
  // start is given a sub-part code of 1004 and a text block of 6, and both are read back as -1,
  // while shape index 5 survives. The end, which never set these levels, has -1 in all three.
  PositionRecord start = at(0, 1, 2, 3);
  start.subPartCode = 1004;
  start.shapeIndex = 5;
  start.textBlockIndex = 6;
  const PositionRecord end = at(1, 1, 0, 2);
  ShapeTextPainter* shape = list_.addShape(*root_, -9, start, end, 10.0f, 20.0f, 30.0f, 40.0f);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(list_.getShape(0), shape);
  std::array<int, PositionRecord::kLevelCount> levels{};
  shape->startPos.toArray(levels);
  EXPECT_EQ(levels, (std::array{0, 1, 2, 3, -1, 5, -1}));
  shape->endPos.toArray(levels);
  EXPECT_EQ(levels, (std::array{1, 1, 0, 2, -1, -1, -1}));
  EXPECT_EQ(shape->kind, -9);
  EXPECT_EQ(shape->appState, state_.get());
  EXPECT_EQ((std::array{shape->box.x1, shape->box.y1, shape->box.x2, shape->box.y2}),
            (std::array{10.0f, 20.0f, 30.0f, 40.0f}));
  // Filling in the four coordinates does not set the box's mark.
  EXPECT_FALSE(shape->box.isSet);
}

// The right edge must lie strictly beyond the left one: with x1 at 10, both 10 (no width) and 9
// (turned round) are refused with null, and the list does not grow.
TEST_F(SpanShapeListTest, BoxWithoutWidthAddsNothing) {
  for (const float x2 : {10.0f, 9.0f}) {
    EXPECT_EQ(list_.addShape(*root_, 1, at(0, 0), at(0, 0), 10.0f, 0.0f, x2, 5.0f), nullptr) << x2;
  }
  EXPECT_EQ(list_.size(), 0);
}

TEST_F(SpanShapeListTest, IndexOutsideTheListFindsNoShape) {
  list_.addShape(*root_, 1, at(0, 0), at(0, 0), 0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_NE(list_.getShape(0), nullptr);
  EXPECT_EQ(list_.getShape(-1), nullptr);
  // size() is one past the last shape, so it is the first index out of range.
  EXPECT_EQ(list_.getShape(list_.size()), nullptr);
  list_.clear();
  EXPECT_EQ(list_.getShape(0), nullptr);
}

// ---- Overhang ----

TEST_F(SpanShapeListTest, OverhangCountsTheRowsReachAndEveryRowsDepth) {
  // The box (0, 0, 50, 20) is tested as (1, 1, 49, 17).
  struct Case {
    const char* name;
    int startBar;
    int row;
    std::array<float, 4> box;
    float across;
    float down;
  };
  const Case cases[] = {
      {"inside, the row's", 0, 0, {10.0f, 5.0f, 60.0f, 25.0f}, 60.0f, 25.0f},
      {"another row: depth only", 0, 1, {10.0f, 5.0f, 60.0f, 25.0f}, 0.0f, 25.0f},
      {"touching the left edge", 0, 0, {-10.0f, 5.0f, 1.0f, 8.0f}, 1.0f, 8.0f},
      {"touching the bottom edge", 0, 0, {10.0f, 17.0f, 20.0f, 30.0f}, 20.0f, 30.0f},
      {"in the bottom inset", 0, 0, {10.0f, 18.0f, 20.0f, 30.0f}, 0.0f, 0.0f},
      {"right of the box", 0, 0, {49.5f, 5.0f, 70.0f, 8.0f}, 0.0f, 0.0f},
      {"without a start", -1, 0, {10.0f, 5.0f, 60.0f, 25.0f}, 0.0f, 0.0f},
  };
  // Edges that just touch the inset box count as meeting it: a shape ending at x 1 is measured,
  // one starting at y 17 too, but y 18 or x 49.5 is outside. The inset only decides whether a
  // shape counts. The reach itself is taken from the full box, so the first case gives 60 across,
  // not 59. A shape in another row adds depth but no reach, and one whose start has no bar adds
  // neither.
  for (const Case& c : cases) {
    list_.clear();
    ASSERT_NE(
        list_.addShape(*root_, 1, at(c.startBar, c.row), at(0, 0), c.box[0], c.box[1], c.box[2], c.box[3]),
        nullptr);
    std::array<float, 2> extents = {0.0f, 0.0f};
    EXPECT_EQ(list_.overhangInBox(0, 0.0f, 0.0f, 50.0f, 20.0f, extents), c.across) << c.name;
    EXPECT_EQ(extents, (std::array{c.across, c.down})) << c.name;
  }
}

// The extents carry values in from earlier measurements and are only raised. The reach goes from
// 40 to 45, the larger of 30 and 45, while the depth stays 100 because the shapes go down only to
// 12.
TEST_F(SpanShapeListTest, OverhangTakesTheLargestReachAndOnlyRaisesTheExtents) {
  list_.addShape(*root_, 1, at(0, 0), at(0, 0), 10.0f, 5.0f, 30.0f, 12.0f);
  list_.addShape(*root_, 1, at(0, 0), at(0, 0), 10.0f, 5.0f, 45.0f, 9.0f);
  std::array<float, 2> extents = {40.0f, 100.0f};
  EXPECT_EQ(list_.overhangInBox(0, 0.0f, 0.0f, 50.0f, 20.0f, extents), 45.0f);
  EXPECT_EQ(extents, (std::array{45.0f, 100.0f}));

  // A box without width: nothing, the extents untouched.
  extents = {-1.0f, -1.0f};
  EXPECT_EQ(list_.overhangInBox(0, 50.0f, 0.0f, 50.0f, 20.0f, extents), 0.0f);
  EXPECT_EQ(extents, (std::array{-1.0f, -1.0f}));
}

// The wide shape starts at -500 yet must be found for a box at 0, so a search along the line
// cannot judge a shape by its start alone. Reach is counted from the box's left edge: for the box
// at -400 the wide shape ends at 30, which gives 30 + 400 = 430. In the first case the reach is
// the larger of 30 and 48, and the depth of 28 comes from the other row's shape.
TEST_F(SpanShapeListTest, OverhangFindsTheShapesThatMeetTheBoxWhateverTheirOrderAndWidth) {
  // Added out of order along the line: one far right, a wide one starting far left that
  // reaches into the box, one far left that does not, another row's, and the row's own.
  list_.addShape(*root_, 1, at(0, 0), at(0, 0), 200.0f, 5.0f, 260.0f, 9.0f);
  list_.addShape(*root_, 1, at(0, 0), at(0, 0), -500.0f, 2.0f, 30.0f, 6.0f);
  list_.addShape(*root_, 1, at(0, 0), at(0, 0), -100.0f, 3.0f, -50.0f, 40.0f);
  list_.addShape(*root_, 1, at(0, 1), at(0, 0), 20.0f, 10.0f, 40.0f, 28.0f);
  list_.addShape(*root_, 1, at(0, 0), at(0, 0), 45.0f, 4.0f, 48.0f, 12.0f);
  struct Case {
    const char* name;
    std::array<float, 4> box;
    float across;
    float down;
  };
  const Case cases[] = {
      {"the row's nearest reach, any row's depth", {0.0f, 0.0f, 50.0f, 20.0f}, 48.0f, 28.0f},
      {"only the wide one reaches this far left", {-400.0f, 0.0f, -350.0f, 20.0f}, 430.0f, 6.0f},
      {"the one far right", {190.0f, 0.0f, 250.0f, 20.0f}, 70.0f, 9.0f},
      {"between them", {100.0f, 0.0f, 150.0f, 20.0f}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    std::array<float, 2> extents = {0.0f, 0.0f};
    EXPECT_EQ(list_.overhangInBox(0, c.box[0], c.box[1], c.box[2], c.box[3], extents), c.across) << c.name;
    EXPECT_EQ(extents, (std::array{c.across, c.down})) << c.name;
  }
  // Cleared, the line's shapes are gone.
  list_.clear();
  std::array<float, 2> extents = {0.0f, 0.0f};
  EXPECT_EQ(list_.overhangInBox(0, -400.0f, 0.0f, -350.0f, 20.0f, extents), 0.0f);
}

// ---- Property text ----

TEST_F(SpanShapeListTest, TupletNumberMakesABracketWithinABarAndStaysASlurAcrossBars) {
  appendBar();
  appendBar();
  struct Case {
    const char* name;
    int endBar;
    TextView text;
    int startKind;
    std::vector<int> firstBar;
    std::vector<int> secondBar;
  };
  // The span runs from event 1 to event 3, so event 0 keeps code 0. A lone number is the code
  // itself, and 3:2 becomes 2 * 1000 + 3 = 2003. Blanks around the number do not matter for the
  // code, but the name keeps them. Without a number, or with the end in another bar, the text is
  // still stored as the name while kind and codes stay as they were.
  const Case cases[] = {
      {"within a bar", 0, u" 3 ", ShapeTextPainter::kTupletKind, {0, 3, 3, 3}, {0, 0, 0, 0}},
      {"normal and actual", 0, u"3:2", ShapeTextPainter::kTupletKind, {0, 2003, 2003, 2003}, {0, 0, 0, 0}},
      {"no number", 0, u"x", ShapeTextPainter::kCurveKind, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"across bars", 1, u"3", ShapeTextPainter::kCurveKind, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The cases share both bars, and codes written by one case would otherwise still be there in
    // the next.
    for (int bar = 0; bar < 2; ++bar) {
      for (int i = 0; i < 4; ++i) event(bar, i).tupletCode = 0;
    }
    list_.clear();
    const PositionRecord start = spanEnd(0, 1, ShapeTextPainter::kCurveKind);
    const PositionRecord end = spanEnd(c.endBar, 3, -ShapeTextPainter::kCurveKind);
    // The parts are held before the bar is laid out again.
    const ElementPainter& first = partAt(start);
    const ElementPainter& last = partAt(end);
    list_.addShape(*root_, 1, start, end, 0.0f, 0.0f, 10.0f, 10.0f);
    list_.readFromText(0, Text(texts::kKeyText) + u"=" + Text(c.text), *root_);
    EXPECT_EQ(first.nameText, c.text) << c.name;
    EXPECT_EQ(first.kind, c.startKind) << c.name;
    // The two ends of a span carry opposite kinds, so turning a slur into a tuplet has to change
    // both together or they no longer pair up.
    EXPECT_EQ(last.kind, -c.startKind) << c.name;
    EXPECT_EQ(tupletCodes(0), c.firstBar) << c.name;
    EXPECT_EQ(tupletCodes(1), c.secondBar) << c.name;
  }
}

// The bar was laid out before the codes existed, so event 1 can only become shorter if reading the
// text lays the bar out again. Event 3 lies past the end at event 2 and keeps its full length.
TEST_F(SpanShapeListTest, TupletCodesAreLaidOutAgain) {
  appendBar();
  const int plain = event(0, 1).effectiveDuration;
  const PositionRecord start = spanEnd(0, 0, ShapeTextPainter::kTupletKind);
  const PositionRecord end = spanEnd(0, 2, -ShapeTextPainter::kTupletKind);
  list_.addShape(*root_, 9, start, end, 0.0f, 0.0f, 10.0f, 10.0f);
  list_.readFromText(0, u"text=3", *root_);
  EXPECT_LT(event(0, 1).effectiveDuration, plain);
  EXPECT_EQ(event(0, 3).effectiveDuration, plain);
}

// A number in the text has a meaning only for slurs and tuplets. For kind 5 it is a plain name,
// stored on the start part alone, and no event gets a code.
TEST_F(SpanShapeListTest, TextOfAnotherKindOnlyNamesTheStart) {
  appendBar();
  const PositionRecord start = spanEnd(0, 0, 5);
  const PositionRecord end = spanEnd(0, 2, -5);
  const ElementPainter& first = partAt(start);
  const ElementPainter& last = partAt(end);
  list_.addShape(*root_, 5, start, end, 0.0f, 0.0f, 10.0f, 10.0f);
  list_.readFromText(0, u"text=3", *root_);
  EXPECT_EQ(first.nameText, u"3");
  EXPECT_EQ(first.kind, 5);
  EXPECT_EQ(last.kind, -5);
  EXPECT_EQ(last.nameText, Text());
  EXPECT_EQ(tupletCodes(0), (std::vector<int>{0, 0, 0, 0}));
}

// The start points into the bar's opening group at a part that does not exist, three past the end.
// One part is appended and takes the text, so it lands at index parts, not parts + 3. The end may
// stay unset here.
TEST_F(SpanShapeListTest, TextOfABarLineSpanNamesTheOpeningGroupsPart) {
  ElementOps& bar = appendBar();
  const int parts = bar.openingGroup.partCount();
  list_.addShape(*root_, 7, at(0, PositionRecord::kOpeningGroup, parts + 3), PositionRecord(), 0.0f, 0.0f,
                 10.0f, 10.0f);
  list_.readFromText(0, u"text=Fine", *root_);
  ASSERT_EQ(bar.openingGroup.partCount(), parts + 1);
  EXPECT_EQ(bar.openingGroup.part(parts)->nameText, u"Fine");
}

// Style and draw flag are written to the start and the end alike. The level is in the same text
// but is not among the shared keys, so both parts stay at 0.
TEST_F(SpanShapeListTest, SharedKeysGoToBothEndsAndOthersToNeither) {
  appendBar();
  const PositionRecord start = spanEnd(0, 0, 5);
  const PositionRecord end = spanEnd(0, 2, -5);
  list_.addShape(*root_, 5, start, end, 0.0f, 0.0f, 10.0f, 10.0f);
  const Text text = Text(texts::kKeyStyle) + u"=2;" + texts::kKeyDrawFlag + u"=1;" + texts::kKeyLevel + u"=4";
  list_.readFromText(0, text, *root_);
  for (const PositionRecord* position : {&start, &end}) {
    const ElementPainter& part = partAt(*position);
    EXPECT_EQ(part.style, 2);
    EXPECT_EQ(part.drawFlag, 1);
    EXPECT_EQ(part.level, 0);
  }
}

TEST_F(SpanShapeListTest, TextForAShapeOutsideTheListOrEndsThatAreGoneChangesNothing) {
  appendBar();
  const PositionRecord start = spanEnd(0, 0, ShapeTextPainter::kCurveKind);
  const ElementPainter& first = partAt(start);
  // The list is still empty, so 0 is as much out of range as -1.
  list_.readFromText(0, u"text=3", *root_);
  list_.readFromText(-1, u"text=3", *root_);
  EXPECT_EQ(first.nameText, Text());

  // Ends in a bar that was removed, and an end past its cell's events.
  list_.addShape(*root_, 1, at(4, 0, 0, 0), at(4, 0, 2, 0), 0.0f, 0.0f, 10.0f, 10.0f);
  list_.addShape(*root_, 1, start, at(0, 0, 9, 0), 0.0f, 0.0f, 10.0f, 10.0f);
  list_.readFromText(0, u"text=3;style=2", *root_);
  list_.readFromText(1, u"text=3;style=2", *root_);
  // The second shape's start does resolve, so it is named a tuplet and styled although its end
  // does not. Its end still names the same bar and row, so the codes run from event 0 up to the
  // last of the four events.
  EXPECT_EQ(first.kind, ShapeTextPainter::kTupletKind);
  EXPECT_EQ(first.style, 2);
  EXPECT_EQ(tupletCodes(0), (std::vector<int>{3, 3, 3, 3}));
}

// ---- Tuplet codes over a range ----

TEST_F(SpanShapeListTest, RangeMarksTheEventsOfOneCellOnly) {
  // Two bars are needed so that the case ending in bar 1 names a bar that exists: nothing is
  // marked because the bars differ, not because one is absent.
  appendBar();
  appendBar();
  struct Case {
    const char* name;
    PositionRecord start;
    PositionRecord end;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"one event", at(0, 0, 2), at(0, 0, 2), {0, 0, 5, 0}},
      {"end before start", at(0, 0, 2), at(0, 0, 1), {0, 0, 0, 0}},
      {"past the events", at(0, 0, 2), at(0, 0, 40), {0, 0, 5, 5}},
      {"from the header node", at(0, 0, PositionRecord::kHeaderNode), at(0, 0, 1), {5, 5, 0, 0}},
      {"another row", at(0, 0, 0), at(0, 1, 3), {0, 0, 0, 0}},
      {"another bar", at(0, 0, 0), at(1, 0, 3), {0, 0, 0, 0}},
      {"no bar", at(-1, 0, 0), at(-1, 0, 3), {0, 0, 0, 0}},
      {"a bar past the list", at(7, 0, 0), at(7, 0, 3), {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) event(0, i).tupletCode = 0;
    // Both ends are included, and an end past the last event is cut to it: 2 to 40 marks events 2
    // and 3. A start at the header node counts as before event 0, so the range up to 1 marks
    // events 0 and 1.
    SpanShapeList::setNodeValueInRange(c.start, c.end, 5, *root_);
    EXPECT_EQ(tupletCodes(0), c.codes) << c.name;
  }
}

}  // namespace
}  // namespace vexnor
