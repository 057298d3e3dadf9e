// A group's bar line drawn row by row: which rectangles and dots each style gives, how rows
// join, the previews, and the replay of what was drawn.
#include <gtest/gtest.h>

#include <vector>

#include "element_group_fixture.h"
#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

using Shapes = std::vector<std::vector<double>>;
constexpr float kX = 100.0f;
constexpr int kMidLine = 1;
constexpr int kLineStart = 0;

class ElementGroupDrawing : public test_support::ElementGroupTest {
 protected:
  // Draws the group as the start group of a bar in the middle of a line, unless said otherwise.
  void draw(int style, bool joined = false, int barPosition = kMidLine, bool highlight = true,
            bool lineStart = false, bool isEnd = false) {
    group_->barStyle = style;
    group_->effectiveStyle = style;
    group_->measureStyle(1.0f);
    surface_->clear();
    group_->layoutAndDraw(kX, *hub_, cells_, isEnd, barPosition, rows_, highlight, lineStart, joined, 1.0f);
  }
};

TEST_F(ElementGroupDrawing, StylesOnOneRow) {
  struct Case {
    const char* name;
    int style;
    int rowType;
    bool joined;
    Shapes rects;
    Shapes discs;
  };
  const std::vector<Case> cases = {
      {"plain", 1, 0, false, {{100, 100, 2, 40}}, {}},
      {"the last two digits choose", 101, 0, false, {{100, 100, 2, 40}}, {}},
      {"a negative code draws as its magnitude", -1, 0, false, {{100, 100, 2, 40}}, {}},
      {"double", 2, 0, false, {{100, 100, 2, 40}, {107, 100, 2, 40}}, {}},
      {"final", 3, 0, false, {{100, 100, 2, 40}, {107, 100, 7, 40}}, {}},
      {"heavy", 7, 0, false, {{100, 100, 7, 40}}, {}},
      // Dots of radius 10 / 2 - 1, their centres 2 + r off the middle of the row.
      {"repeat start",
       4,
       0,
       false,
       {{100, 100, 7, 40}, {112, 100, 2, 40}},
       {{119, 110, 8, 8}, {119, 122, 8, 8}}},
      {"repeat end",
       5,
       0,
       false,
       {{115, 100, 2, 40}, {122, 100, 7, 40}},
       {{100, 110, 8, 8}, {100, 122, 8, 8}}},
      {"repeat end, joined",
       5,
       0,
       true,
       {{115, 100, 2, 40}, {122, 100, 7, 40}},
       {{100, 110, 8, 8}, {100, 122, 8, 8}}},
      {"repeat start, joined", 4, 0, true, {{105, 100, 2, 40}}, {{112, 110, 8, 8}, {112, 122, 8, 8}}},
      // The lower dot of a tablature row sits nearer the bottom than the upper one is above it.
      {"repeat end on type -1",
       5,
       -1,
       false,
       {{115, 100, 2, 40}, {122, 100, 7, 40}},
       {{100, 100, 8, 8}, {100, 127, 8, 8}}},
      {"repeat end on type -2",
       5,
       -2,
       false,
       {{115, 100, 2, 40}, {122, 100, 7, 40}},
       {{100, 117, 8, 8}, {100, 129, 8, 8}}},
      {"repeat end on a staff",
       5,
       -3,
       false,
       {{115, 100, 2, 40}, {122, 100, 7, 40}},
       {{100, 80, 8, 8}, {100, 102, 8, 8}}},
      {"a code past 9 draws nothing", 12, 0, false, {}, {}},
  };
  for (const Case& c : cases) {
    rows_.clear();
    cells_.clear();
    addRow(c.rowType, 100.0f);
    draw(c.style, c.joined);
    EXPECT_EQ(rects(), c.rects) << c.name;
    EXPECT_EQ(discs(), c.discs) << c.name;
  }
}

TEST_F(ElementGroupDrawing, DashedLineStopsAtTheBottom) {
  addRow(0, 100.0f);
  draw(6);
  // Dashes of half a 2 mm period (18.9 units at 240 units an inch); the last one, shorter
  // than a period from the bottom, reaches it.
  EXPECT_EQ(rects(), (Shapes{{100, 100, 2, 9}, {100, 119, 2, 9}, {100, 138, 2, 2}}));
}

TEST_F(ElementGroupDrawing, ShortDashedLineIsOneDash) {
  cells_.clear();
  addRow(0, 100.0f);
  cells_[0].lineBox.y2 = 110.0f;
  draw(6);
  EXPECT_EQ(rects(), (Shapes{{100, 100, 2, 10}}));
}

TEST_F(ElementGroupDrawing, DashedLineFarDownTheFloatRangeEnds) {
  // So far down, one period no longer moves a float: the loop must still end.
  group_->drawPartSpec(*hub_, 0.0f, 1.0e9f, 100.0f, 40.0f, u"dash:2", 1.0f, 0, false);
  EXPECT_FALSE(rects().empty());
}

TEST_F(ElementGroupDrawing, RowsJoinOrRestart) {
  struct Case {
    const char* name;
    int through;
    int secondCode;
    bool middleHidden;
    Shapes rects;
    float boxBottom;
  };
  const std::vector<Case> cases = {
      {"each row its own line",
       0,
       1,
       false,
       {{100, 100, 2, 40}, {100, 200, 2, 40}, {100, 300, 2, 40}},
       340.0f},
      {"code 2 continues from the row above",
       0,
       2,
       false,
       {{100, 100, 2, 40}, {100, 140, 2, 100}, {100, 300, 2, 40}},
       340.0f},
      {"through joins every row",
       1,
       1,
       false,
       {{100, 100, 2, 40}, {100, 140, 2, 100}, {100, 240, 2, 100}},
       340.0f},
      // The group's box ends 0.21 row heights below the visible box of a row without a line.
      {"code 0 draws no line", 0, 0, false, {{100, 100, 2, 40}, {100, 300, 2, 40}}, 340.0f},
      {"a hidden row is passed over", 1, 1, true, {{100, 100, 2, 40}, {100, 140, 2, 200}}, 340.0f},
  };
  for (const Case& c : cases) {
    rows_.clear();
    cells_.clear();
    addRow(0, 100.0f);
    addRow(0, 200.0f, c.secondCode);
    addRow(0, 300.0f);
    if (c.middleHidden) cells_[1].visibleBox.y2 = cells_[1].visibleBox.y1;
    group_->through = c.through;
    draw(1);
    EXPECT_EQ(rects(), c.rects) << c.name;
    EXPECT_EQ(group_->box.y1, 100.0f) << c.name;
    EXPECT_EQ(group_->box.y2, c.boxBottom) << c.name;
    EXPECT_EQ(group_->firstTop, 100.0f) << c.name;
  }
}

TEST_F(ElementGroupDrawing, RowWithoutLineAtTheBottomExtendsTheBox) {
  addRow(0, 100.0f);
  addRow(0, 200.0f, 0);
  draw(1);
  EXPECT_FLOAT_EQ(group_->box.y2, 250.0f + 0.21f * 40.0f);
}

TEST_F(ElementGroupDrawing, CellsPastTheRowListDrawNothing) {
  addRow(0, 100.0f);
  addRow(0, 200.0f);
  cells_.push_back(cells_[1]);
  cells_[2].visibleBox.y1 += 200.0f;
  cells_[2].visibleBox.y2 += 200.0f;
  cells_[2].lineBox.y1 += 200.0f;
  cells_[2].lineBox.y2 += 200.0f;
  for (const bool lineStart : {false, true}) {
    draw(1, false, lineStart ? kLineStart : kMidLine);
    EXPECT_EQ(rects(), (Shapes{{100, 100, 2, 40}, {100, 200, 2, 40}})) << lineStart;
  }
}

TEST_F(ElementGroupDrawing, LineStartDrawsBracketsAndJoinsByCode) {
  addRow(0, 100.0f).layoutCodeA = GlyphPainter::kBarKind;
  addRow(0, 200.0f, 2).layoutCodeA = -GlyphPainter::kBarKind;
  draw(1, false, kLineStart);
  // The line continues (code 2) and the plain bar joins the two rows on the start side.
  EXPECT_EQ(rects(), (Shapes{{100, 100, 2, 40}, {100, 140, 2, 100}, {100, 100, 5, 140}}));
  ASSERT_EQ(group_->glyphs.getMarkCount(), 1);
  EXPECT_EQ(group_->glyphs.getMark(0)->rowCount, 2);
  EXPECT_EQ(group_->box.y1, 100.0f);
  EXPECT_EQ(group_->box.y2, 240.0f);
}

TEST_F(ElementGroupDrawing, LineStartWithoutStoredStyleDrawsOnlyConnectedRows) {
  addRow(0, 100.0f, BarEdgeCell::kNoCode);
  addRow(-3, 200.0f, BarEdgeCell::kNoCode);
  addRow(0, 300.0f, 1);
  group_->barStyle = 0;
  group_->effectiveStyle = 1;
  group_->measureStyle(1.0f);
  group_->layoutAndDraw(kX, *hub_, cells_, false, kLineStart, rows_, true, true, false, 1.0f);
  // A staff row always, other rows when their code asks for it.
  EXPECT_EQ(rects(), (Shapes{{100, 200, 2, 40}, {100, 300, 2, 40}}));
  surface_->clear();
  state_->barLinesOnEveryRow = true;
  group_->layoutAndDraw(kX, *hub_, cells_, false, kLineStart, rows_, true, true, false, 1.0f);
  EXPECT_EQ(rects(), (Shapes{{100, 100, 2, 40}, {100, 140, 2, 100}, {100, 240, 2, 100}}));
}

TEST_F(ElementGroupDrawing, PreviewsShowOnlyOnTheHighlightedLine) {
  struct Case {
    const char* name;
    int style;
    bool highlight;
    bool lineStart;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"style 9 highlighted", 9, true, false, true},
      {"style 9 elsewhere", 9, false, false, false},
      {"style 0 at a line start", 0, true, true, true},
      {"style 0 at a line start elsewhere", 0, false, true, false},
      {"style 0 inside a line", 0, true, false, false},
  };
  addRow(0, 100.0f);
  for (const Case& c : cases) {
    hub_->setColor(0xFF000000);
    draw(c.style, false, kMidLine, c.highlight, c.lineStart);
    // The preview of the plain style ends at x, whatever the group's width.
    const Shapes expected = c.drawn ? Shapes{{98, 100, 2, 40}} : Shapes{};
    EXPECT_EQ(rects(), expected) << c.name;
    if (c.drawn) {
      EXPECT_EQ(surface_->calls(test_support::RecordedCall::Kind::FillRect)[0].color, 0xFFCCCCCCu) << c.name;
    }
    EXPECT_EQ(hub_->getColor(), 0xFF000000u) << c.name;
    EXPECT_FALSE(group_->record.empty()) << c.name;
    EXPECT_EQ(group_->box.x1, 98.0f) << c.name;
    EXPECT_EQ(group_->box.y2, 140.0f) << c.name;
  }
}

TEST_F(ElementGroupDrawing, RedrawReplaysTheRecordedParts) {
  addRow(-1, 100.0f);
  addRow(0, 200.0f);
  draw(5);
  const Shapes drawnRects = rects();
  const Shapes drawnDiscs = discs();
  surface_->clear();
  group_->redrawRecorded(*hub_, -1, -1);
  EXPECT_EQ(rects(), drawnRects);
  EXPECT_EQ(discs(), drawnDiscs);

  // A replay draws without recording again.
  surface_->clear();
  group_->redrawRecorded(*hub_, -1, -1);
  EXPECT_EQ(rects(), drawnRects);
}

TEST_F(ElementGroupDrawing, RedrawOfAMarkDrawsOnlyThatMark) {
  addRow(0, 100.0f).layoutCodeA = GlyphPainter::kBarKind;
  addRow(0, 200.0f).layoutCodeA = -GlyphPainter::kBarKind;
  draw(1, false, kLineStart);
  surface_->clear();
  group_->redrawRecorded(*hub_, ElementGroup::kMarkLevel, 0);
  EXPECT_EQ(rects(), (Shapes{{100, 100, 5, 140}}));
  // A mark index from a stored position past the list draws nothing.
  surface_->clear();
  group_->redrawRecorded(*hub_, ElementGroup::kMarkLevel, 3);
  EXPECT_TRUE(surface_->drawings().empty());
}

TEST_F(ElementGroupDrawing, BrokenRecordsAreSkipped) {
  group_->record = u"1\t2\t3\n100\t100\t40\t40\tline:2\t1\tx\n";
  group_->redrawRecorded(*hub_, -1, -1);
  // The row type that is not a number reads as 0; the short record is left out.
  EXPECT_EQ(rects(), (Shapes{{100, 100, 2, 40}}));
}

}  // namespace
}  // namespace vexnor
