/*
 * Checks how measured lines and whole pages turn into boxes, drawing calls and span shapes. A test
 * builds a small score, measures a line, draws it, and reads back the boxes left in the score or
 * the calls kept by a recording surface. Measuring comes first, and values a test wants to force
 * on the drawing are set between the two steps. The fill-spacing tests skip drawing and only ask
 * for the spacing of pages built by hand, while the page tests add paper margins and pages of one
 * line each. Tables of cases start over before each case where leftovers would matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/graphics_hub.h"
#include "layout/area_record.h"
#include "layout/layout_texts.h"
#include "layout/line_layout_fixture.h"
#include "layout/shape_spec.h"
#include "layout/shape_text_painter.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;
using test_support::RecordingSurface;

constexpr ArgbColor kRed = 0xFFFF0000;
constexpr ArgbColor kMarginFrame = 0xFFB0C4DE;

class LineDrawingTest : public test_support::LineLayoutTest {
 protected:
  void SetUp() override {
    LineLayoutTest::SetUp();
    // The renderer holds a plain pointer to this fixture's list. Cases that draw after startOver
    // set it again.
    renderer_->spanShapes = &shapes_;
  }

  // A measured line of bars first..last, laid out as the layout pass leaves it.
  std::shared_ptr<LayoutLine> measured(int first, int last) {
    std::shared_ptr<LayoutLine> l = line(1, first, last);
    renderer_->placeColumns(0.0f, 0.0f, *l);
    return l;
  }
  // A markPosition of -1 asks for no playback marker. The result is the bottom of the drawn line,
  // which for a line without bars is just its bottom inset.
  float draw(LayoutLine& l, int markPosition = -1, float contentWidth = 1000.0f) {
    return renderer_->drawBarLine(*hub_, 0, 0, contentWidth, l, false, markPosition, 0, 0.0f, true);
  }
  // Makes the drawing target one of the given type, recording.
  void useTarget(int type) {
    auto surface = std::make_unique<RecordingSurface>();
    // The raw pointer has to be taken before the move, since the hub owns the surface afterwards;
    // surface_ is valid only while the hub keeps this target.
    surface_ = surface.get();
    hub_->attachTarget(type, std::move(surface));
  }
  std::size_t redRectangles() const {
    std::size_t n = 0;
    // The mask drops the alpha byte, so red of any opacity counts, but only for outlined
    // rectangles; red lines or fills are left out.
    for (const RecordedCall& c : surface_->calls(RecordedCall::Kind::StrokeRect))
      n += (c.color & 0xFFFFFF) == 0xFF0000;
    return n;
  }

  SpanShapeList shapes_;
};

// ---- Line drawing ----

TEST_F(LineDrawingTest, HiddenBarsAreLaidOutButNotDrawn) {
  const int row = score_->addRow(0);
  score_->addBars(2);
  score_->addEvent(0, row);
  score_->addEvent(1, row);
  // Two ways of hiding are covered: bar 0 is hidden as a whole, bar 1 only through its single
  // cell.
  score_->bar(0).hidden = 1;
  score_->cell(1, row).hidden = 1;
  // Cleared before measuring and drawing, so a box found set afterwards was really written for the
  // hidden event.
  score_->event(0, row, 0).box.reset();
  score_->event(1, row, 0).box.reset();
  std::shared_ptr<LayoutLine> l = measured(0, 1);
  draw(*l);
  for (int b = 0; b < 2; ++b) {
    SCOPED_TRACE(b);
    EXPECT_TRUE(score_->bar(b).secondBox.isSet);
    EXPECT_TRUE(score_->cell(b, row).box.isSet);
    EXPECT_TRUE(score_->event(b, row, 0).box.isSet);
  }
  EXPECT_LT(score_->bar(0).secondBox.x1, score_->bar(1).secondBox.x1);
  // Drawing is enabled again once the row is done.
  EXPECT_TRUE(hub_->drawingEnabled());
}

TEST_F(LineDrawingTest, FixedBarsPerLineGiveEveryBarTheAverageWidth) {
  struct Case {
    int barsPerLine;
    bool fixed;
  };
  // Three bars in 900 units: 300 each when three or fewer bars a line are asked for.
  for (const Case c : {Case{3, true}, Case{1, true}, Case{-1, false}, Case{4, false}}) {
    SCOPED_TRACE(c.barsPerLine);
    startOver();
    renderer_->spanShapes = &shapes_;
    const int row = score_->addRow(0);
    score_->addBars(3);
    for (int b = 0; b < 3; ++b) score_->addEvent(b, row);
    renderer_->barsPerLine = c.barsPerLine;
    std::shared_ptr<LayoutLine> l = measured(0, 2);
    draw(*l, -1, 900.0f);
    for (int b = 0; b < 3; ++b) {
      const ElementOps& bar = score_->bar(b);
      // Each bar keeps its own deviation from the line's average: one measured 20 units wider than
      // averageBarWidth is expected at 320, not 300.
      const float expected = 300.0f + bar.width - l->averageBarWidth;
      if (c.fixed) {
        EXPECT_FLOAT_EQ(bar.secondBox.x2 - bar.secondBox.x1, expected) << b;
      }
    }
    if (!c.fixed) {
      EXPECT_NE(score_->bar(0).secondBox.x2 - score_->bar(0).secondBox.x1, 300.0f);
    }
  }
}

TEST_F(LineDrawingTest, WholeBarEventIsCentredInItsCell) {
  const int row = score_->addRow(0);
  score_->addBars(1);
  LayoutNode& rest = score_->addEvent(0, row, LayoutNode::kDefaultLengthCode);
  std::shared_ptr<LayoutLine> l = measured(0, 0);
  draw(*l);
  const BoxValue& cell = score_->cell(0, row).box;
  // Subtracting half the event's width puts its middle on the cell's middle: in a cell from 100 to
  // 300, an event 40 wide starts at 200 - 20 = 180.
  EXPECT_FLOAT_EQ(rest.box.x1, cell.centerX() - rest.width / 2.0f);
}

TEST_F(LineDrawingTest, IncompleteCellIsFramedRedOnlyOnScreenWithTheCheckFlag) {
  struct Case {
    int target;
    int checkFlag;
    bool exempt;
    std::size_t frames;
  };
  // The bar is too short in every case, so target, flag and exemption alone decide. The first case
  // has all three in favour of a frame; each of the others changes one of them and expects none.
  for (const Case c :
       {Case{GraphicsHub::kScreenTarget, 1, false, 1}, Case{GraphicsHub::kScreenTarget, 0, false, 0},
        Case{GraphicsHub::kScreenTarget, 1, true, 0}, Case{GraphicsHub::kExportImageTarget, 1, false, 0},
        Case{GraphicsHub::kPdfTarget, 1, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.target << " " << c.checkFlag << " " << c.exempt);
    startOver();
    renderer_->spanShapes = &shapes_;
    const int row = score_->addRow(0);
    score_->addBars(1);
    score_->addEvent(0, row);  // a quarter in a 4/4 bar
    score_->bar(0).markIncomplete = c.checkFlag;
    score_->cell(0, row).checkExempt = c.exempt;
    std::shared_ptr<LayoutLine> l = measured(0, 0);
    // Attached after measuring, so the new surface's record holds the calls of this one draw.
    useTarget(c.target);
    draw(*l);
    EXPECT_EQ(redRectangles(), c.frames);
  }
}

TEST_F(LineDrawingTest, MarkerGoesToTheGreatestXAmongTheRows) {
  const int top = score_->addRow(0);
  const int lower = score_->addRow(0);
  score_->addBars(1);
  score_->addEvent(0, top, -1);  // a half
  score_->addEvent(0, top, -1);
  for (int i = 0; i < 4; ++i) score_->addEvent(0, lower);
  std::shared_ptr<LayoutLine> l = measured(0, 0);
  selection_->playbackBox.reset();
  // Time 0 is in the first event of both rows; a late time in the last quarter.
  const int late = score_->event(0, lower, 3).effectiveDuration * 3;
  // Three quarter lengths in, the lower row is at the start of its fourth quarter while the upper
  // row is still inside its second half, which began one quarter earlier. The rows therefore offer
  // two different x positions.
  draw(*l, late);
  const float lastQuarter = score_->event(0, lower, 3).box.x1;
  const float secondHalf = score_->event(0, top, 1).box.x1;
  const std::vector<RecordedCall> drawn = surface_->drawings();
  ASSERT_FALSE(drawn.empty());
  // The marker has to be the last call, so that it lies on top of the notes of every row.
  EXPECT_EQ(drawn.back().color, kRed);
  ASSERT_TRUE(selection_->playbackBox.isSet);
  EXPECT_FLOAT_EQ(selection_->playbackBox.x1, std::max(lastQuarter, secondHalf));
  // Guards the check above: if both events started at the same x, taking the maximum would prove
  // nothing.
  EXPECT_GT(lastQuarter, secondHalf);

  selection_->playbackBox.reset();
  surface_->clear();
  draw(*l, -1);
  EXPECT_FALSE(selection_->playbackBox.isSet);
  for (const RecordedCall& c : surface_->drawings()) EXPECT_NE(c.color, kRed);
}

TEST_F(LineDrawingTest, EmptyLineDrawsNoMarkerAndReturnsItsBottom) {
  score_->addRow(0);
  std::shared_ptr<LayoutLine> l = std::make_shared<LayoutLine>(1);
  l->firstIndex = 0;
  // A last index below the first makes the range empty. The line is built by hand, slots included,
  // because no bar is there to measure.
  l->lastIndex = -1;
  l->createSlots(1);
  l->bottomInset = 7.0f;
  // Position 0 does ask for a marker, yet there is no bar to place it in.
  EXPECT_FLOAT_EQ(draw(*l, 0), 7.0f);
}

TEST_F(LineDrawingTest, ZeroDurationLineKeepsBoxesFinite) {
  const int row = score_->addRow(0);
  score_->addBars(1);
  std::shared_ptr<LayoutLine> l = measured(0, 0);
  // Zeroed after measuring, so that the drawing itself meets them. A division by either zero would
  // show up as an infinite or NaN edge in the boxes checked below.
  l->duration = 0;
  l->spread = 1.0f;
  score_->bar(0).contentLength = 0;
  draw(*l);
  const BoxValue& box = score_->bar(0).secondBox;
  EXPECT_TRUE(std::isfinite(box.x1) && std::isfinite(box.x2));
  EXPECT_TRUE(std::isfinite(score_->cell(0, row).box.x2));
}

TEST_F(LineDrawingTest, FirstRowOfPageLosesItsGroupSpacingUnlessKept) {
  struct Case {
    int keep;
    bool firstLine;
    float top;
  };
  // The spacing is dropped only when both conditions hold: the line is the first of its page and
  // the keep setting is 0. Changing either one leaves the 30 units in place.
  for (const Case c : {Case{0, true, 0.0f}, Case{1, true, 30.0f}, Case{0, false, 30.0f}}) {
    SCOPED_TRACE(testing::Message() << c.keep << c.firstLine);
    startOver();
    renderer_->spanShapes = &shapes_;
    const int row = score_->addRow(0);
    score_->addBars(1);
    score_->addEvent(0, row);
    std::shared_ptr<LayoutLine> l = measured(0, 0);
    // With the other spacings and insets set to 0, the group spacing is the only thing that can
    // push the row down, so the cell's top reads either 0 or 30.
    l->slots[0].groupSpacing = 30.0f;
    l->slots[0].lineRowSpacing = 0.0f;
    l->topInset = l->topSpacing = 0.0f;
    settings_->value24 = c.keep;
    renderer_->drawBarLine(*hub_, 0, 0, 1000.0f, *l, false, -1, 0, 0.0f, c.firstLine);
    EXPECT_FLOAT_EQ(score_->cell(0, row).box.y1, c.top);
  }
}

TEST_F(LineDrawingTest, BarNumbersByInterval) {
  struct Case {
    int interval;
    int firstNumber;
    std::vector<int> shown;  // indexes of the line's bars that show their number
  };
  // Four bars a line: every fourth number, only the line's first bar, or none.
  for (const Case& c : {Case{4, 1, {3}}, Case{4, 4, {0}}, Case{4, 6, {2}}, Case{2, 1, {1, 3}},
                        Case{0, 5, {0}}, Case{-1, 1, {}}}) {
    SCOPED_TRACE(testing::Message() << c.interval << " from " << c.firstNumber);
    startOver();
    renderer_->spanShapes = &shapes_;
    const int row = score_->addRow(0);
    score_->addBars(4);
    for (int b = 0; b < 4; ++b) {
      score_->addEvent(b, row);
      score_->bar(b).showNumber = 1;
      // Numbers run on from firstNumber, and multiples of the interval are shown: from 6 with
      // interval 4 the bars are 6, 7, 8 and 9, so index 2 shows its 8. Interval 0 shows the line's
      // first bar whatever its number, here 5, and -1 shows none.
      score_->bar(b).barNumber = c.firstNumber + b;
      // Emptied beforehand, because a key that is filled after drawing is how the test knows the
      // number was shown.
      score_->bar(b).openingGroup.numberPart.setDrawKey(Text());
    }
    settings_->value6 = c.interval;
    std::shared_ptr<LayoutLine> l = measured(0, 3);
    draw(*l);
    std::vector<int> drawn;
    for (int b = 0; b < 4; ++b) {
      if (!score_->bar(b).openingGroup.numberPart.drawKey().empty()) drawn.push_back(b);
    }
    EXPECT_EQ(drawn, c.shown);
  }
}

TEST_F(LineDrawingTest, BarWithoutItsNumberFlagShowsNoNumber) {
  const int row = score_->addRow(0);
  score_->addBars(1);
  score_->addEvent(0, row);
  score_->bar(0).showNumber = 0;
  score_->bar(0).barNumber = 4;
  score_->bar(0).openingGroup.numberPart.setDrawKey(Text());
  // Number 4 is a multiple of interval 4 and would be shown, so only the cleared showNumber flag
  // can keep it away.
  settings_->value6 = 4;
  std::shared_ptr<LayoutLine> l = measured(0, 0);
  draw(*l);
  EXPECT_TRUE(score_->bar(0).openingGroup.numberPart.drawKey().empty());
}

TEST_F(LineDrawingTest, BracketsOverBarsBecomeSpanShapesWithTheirLabels) {
  constexpr int kBracket = ShapeTextPainter::kBracketKind;
  const Text separator(texts::kShapeLabelSeparator);
  struct Case {
    const char* name;
    int opensAt;   // -1: opened on an earlier line
    int closesAt;  // -1: runs on past the line's end
    const char16_t* openingText;
    int kind;
    int startBar;
    int endBar;
    Text label;
  };
  // The expected kind turns negative once the closing mark is met and stays positive while the
  // bracket runs on; -1 stands for an end outside this line. A closed bracket joins both texts
  // with the separator, using the default label where no opening text is known, while an open one
  // carries the opening text alone.
  const Case cases[] = {
      {"closed", 0, 1, u"A", -kBracket, 0, 1, u"A" + separator + u"B"},
      {"closed, no opening text", 1, 2, u"", -kBracket, 1, 2,
       Text(texts::kBracketDefaultLabel) + separator + u"B"},
      {"open to the line end", 1, -1, u"A", kBracket, 1, -1, u"A"},
      {"closed from an earlier line", -1, 1, u"A", -kBracket, -1, 1,
       Text(texts::kBracketDefaultLabel) + separator + u"B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    // The list belongs to this fixture rather than to the score, so it is emptied here; a shape
    // left by the previous case would break the count of one.
    shapes_.clear();
    renderer_->spanShapes = &shapes_;
    const int row = score_->addRow(0);
    score_->addBars(3);
    for (int b = 0; b < 3; ++b) score_->addEvent(b, row);
    if (c.opensAt >= 0) {
      ElementPainter& opening = score_->bar(c.opensAt).openingGroup.symbolPart;
      opening.kind = kBracket;
      opening.nameText = c.openingText;
      opening.bottomExtent = 20.0f;
    }
    if (c.closesAt >= 0) {
      ElementPainter& closing = score_->bar(c.closesAt).closingGroup.symbolPart;
      closing.kind = -kBracket;
      closing.nameText = u"B";
      closing.bottomExtent = 20.0f;
    }
    std::shared_ptr<LayoutLine> l = measured(0, 2);
    draw(*l);
    // Stops the case before shape 0 is read from an empty list; the assertion on spec does the
    // same for the parsed value used after it.
    ASSERT_EQ(shapes_.size(), 1);
    const std::optional<ShapeSpec> spec = ShapeSpec::parse(shapes_.getShape(0)->spec);
    ASSERT_TRUE(spec.has_value());
    EXPECT_EQ(spec->kind, c.kind);
    EXPECT_EQ(spec->startBar, c.startBar);
    EXPECT_EQ(spec->endBar, c.endBar);
    EXPECT_EQ(spec->label, c.label);
    // It starts at its opening bar (or the line's start; it may overlap the bar line by a
    // stroke) and ends at its closing bar's end (or the line's end).
    const BoxValue& from = score_->bar(c.opensAt >= 0 ? c.opensAt : 0).secondBox;
    const BoxValue& to = score_->bar(c.closesAt >= 0 ? c.closesAt : 2).secondBox;
    EXPECT_GE(spec->x1, from.x1 - std::ceil(hub_->strokeWidth()));
    EXPECT_LT(spec->x1, from.x2);
    // Together with the next check this puts the right edge inside the closing bar, past its start
    // but not beyond its end.
    EXPECT_LE(spec->x1 + spec->width, to.x2);
    EXPECT_GT(spec->x1 + spec->width, to.x1);
  }
}

TEST_F(LineDrawingTest, StaffGroupIsCentredVerticallyWhereASubRowIsEmpty) {
  const int head = score_->addRow(0);
  const int sub = score_->addRow(0);
  rows_.getItem(sub)->kind = ItemRecord::kSubRowKind;
  // The sub-row is tied to its head by the head's id, not by its position, so the two rows form
  // one group.
  rows_.getItem(sub)->groupId = rows_.getItem(head)->id;
  score_->addBars(3);
  for (int b = 0; b < 3; ++b) score_->addEvent(b, head);
  score_->addEvent(0, sub);
  score_->addEvent(2, sub);
  std::shared_ptr<LayoutLine> l = measured(0, 2);
  struct Case {
    int bar;
    bool subEmpty;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
    // Set after measuring, so the drawing sees exactly these flags. Only the sub-row cell of bar 1
    // counts as empty.
    score_->cell(c.bar, head).isEmpty = false;
    score_->cell(c.bar, sub).isEmpty = c.subEmpty;
  }
  draw(*l);
  const float subHeight = l->slots[static_cast<std::size_t>(sub)].rowHeight;
  // A sub-row without height would make the shift 0, and the comparisons below would then hold
  // even if nothing were centred.
  ASSERT_GT(subHeight, 0.0f);
  const float shift = subHeight / 2.0f;
  // The bar with the empty sub-row lowers its head row by half the missing height; the gaps
  // left at the neighbours' edges carry the step.
  EXPECT_FLOAT_EQ(score_->cell(1, head).rowY - score_->cell(0, head).rowY, shift);
  EXPECT_FLOAT_EQ(score_->cell(2, head).rowY, score_->cell(0, head).rowY);
  // The step is recorded on the full bars at the edges that face bar 1: the right edge of bar 0
  // and the left edge of bar 2. Bar 1 itself keeps 0 on both sides.
  EXPECT_FLOAT_EQ(score_->cell(0, head).rightCentring, shift);
  EXPECT_FLOAT_EQ(score_->cell(1, head).leftCentring, 0.0f);
  EXPECT_FLOAT_EQ(score_->cell(1, head).rightCentring, 0.0f);
  EXPECT_FLOAT_EQ(score_->cell(2, head).leftCentring, shift);
}

// ---- Fill spacing ----

class FillSpacingTest : public LineDrawingTest {
 protected:
  // One page of one line with `heads` shown head rows filled to usedHeight of 1000.
  LayoutLineList page(float usedHeight, int heads) {
    for (int i = 0; i < heads; ++i) score_->addRow(0);
    auto l = std::make_shared<LayoutLine>(1);
    l->createSlots(heads);
    for (auto& s : l->slots) s.visible = true;
    l->firstVisibleRow = 0;
    LayoutLineList p;
    // The line goes straight into the vector and the used height is set by hand, so the spacing
    // depends on the numbers of the case and not on any measuring.
    p.lines.push_back(l);
    p.usedHeight = usedHeight;
    return p;
  }
};

TEST_F(FillSpacingTest, SharesTheFreeHeightByTheFillPercentage) {
  struct Case {
    float used;
    bool last;
    int stretchLast;
    int keepFirst;
    // Free height divided by the rows that share it: 1000 - 900 = 100 gives 33.3 for three rows
    // and 50 for two. Overflow is spread over the gaps between the rows instead, so 1000 - 1200 =
    // -200 over 2 gives -100.
    float spacing;
  };
  // Three head rows, content height 1000, fill 60 %; without keep-first-gap the first row's gap
  // (0 here) is free height and that row takes no share.
  for (const Case c : {
           Case{500.0f, false, 0, 1, 0.0f},           // filled to 50 %: no spacing
           Case{900.0f, false, 0, 1, 100.0f / 3.0f},  // 90 %: the free 10 % shared
           Case{900.0f, false, 0, 0, 50.0f},          // the first row takes no share
           Case{900.0f, true, 0, 1, 0.0f},            // last page: only with the stretch flag
           Case{900.0f, true, 1, 1, 100.0f / 3.0f},
           Case{1200.0f, false, 0, 1, -100.0f},  // overflow pulls by (rows - 1)
           Case{1600.0f, false, 0, 1, 0.0f},     // 60 % over: left as it is
       }) {
    SCOPED_TRACE(testing::Message() << c.used << " " << c.last << c.stretchLast << c.keepFirst);
    startOver();
    settings_->value22 = c.stretchLast;
    settings_->value24 = c.keepFirst;
    const LayoutLineList p = page(c.used, 3);
    EXPECT_FLOAT_EQ(renderer_->fillSpacing(p, c.last, 1000.0f), c.spacing);
  }
}

TEST_F(FillSpacingTest, NoContentHeightGivesNoSpacing) {
  // The fill is a share of the content height, so a zero or negative height has no meaningful
  // percentage and must give exactly 0.
  for (const float height : {0.0f, -5.0f}) {
    startOver();
    const LayoutLineList p = page(10.0f, 3);
    EXPECT_EQ(renderer_->fillSpacing(p, false, height), 0.0f);
  }
}

// ---- Page drawing ----

class PageDrawingTest : public LineDrawingTest {
 protected:
  void SetUp() override {
    // The base step has to run first, as the lines below already use the renderer and score.
    LineDrawingTest::SetUp();
    renderer_->pageWidth = 1000.0f;
    renderer_->pageHeight = 1400.0f;
    // One inch is the renderer's units per inch: 240 at the fixture's scale.
    area_.subAreas.push_back({.left = 50.8f, .top = 50.8f, .right = 12.7f, .bottom = 38.1f, .name = u"even"});
    renderer_->pageArea = &area_;
    const int row = score_->addRow(0);
    score_->addBars(2);
    score_->addEvent(0, row);
    score_->addEvent(1, row);
  }
  // Pages of one line each.
  void makePages(int count) {
    for (int i = 0; i < count; ++i) {
      LayoutLineList p;
      // Every page shows the same two bars, so pages differ only by their index, which is what
      // margins and page-number blocks depend on.
      p.lines.push_back(measured(0, 1));
      p.usedHeight = 200.0f;
      p.startTime = 0;
      renderer_->pages.push_back(std::move(p));
    }
  }
  std::array<float, 2> drawPage(int index) {
    // No drawn page yields -1, so an extent that still holds it was left untouched.
    std::array<float, 2> extent{-1.0f, -1.0f};
    renderer_->drawPage(index, -1, 0.0f, 0.0f, extent, false);
    return extent;
  }
  // Sizes are in millimetres: the paper, then the left, right, top and bottom margins. At 240
  // units an inch, 25.4 gives 240 and 12.7 gives 120. The even sub-area differs only in its left
  // margin, so that value shows which set was used.
  AreaRecord area_{210.0f, 297.0f, 25.4f, 12.7f, 50.8f, 38.1f};
  // The recorded drawing calls without the page's screen-only marks.
  static bool isScreenMark(const RecordedCall& c) {
    // Treating every plain rectangle as a screen mark works only while the score itself draws
    // none; the export test asserts this by finding no such call in its record.
    return c.kind == RecordedCall::Kind::FillRect || c.kind == RecordedCall::Kind::StrokeRect ||
           (c.color & 0xFFFFFF) == 0x00FFFF;
  }
};

TEST_F(PageDrawingTest, NoPagesDrawNothingAndLeaveTheExtent) {
  EXPECT_EQ(drawPage(0)[0], -1.0f);
  EXPECT_TRUE(surface_->drawings().empty());
}

TEST_F(PageDrawingTest, PageIndexOutOfRangeDrawsANeighbour) {
  makePages(2);
  for (const int index : {-3, 5}) {
    SCOPED_TRACE(index);
    // Both boxes are cleared, so the one set afterwards names the page that was drawn: -3 ends at
    // the first page and 5 at the last.
    renderer_->pages[0].box.reset();
    renderer_->pages[1].box.reset();
    drawPage(index);
    EXPECT_EQ(renderer_->pages[index < 0 ? 0 : 1].box.isSet, true);
  }
}

TEST_F(PageDrawingTest, MarginsPerPageAndLayoutModeTwoTakesAThirdOfTopAndBottom) {
  makePages(2);
  struct Case {
    int mode;
    int page;
    float left;
    float top;
    float bottom;
    // In mode 2 the first page ends short of the full 1400 units, while the last page still
    // reaches them.
    bool fullHeight;
  };
  // The paper's margins (240 / 120 / 480 / 360 units) on odd pages, its even sub-area's on page 2.
  for (const Case c : {Case{0, 0, 240.0f, 480.0f, 360.0f, true}, Case{0, 1, 480.0f, 480.0f, 360.0f, true},
                       Case{2, 0, 240.0f, 160.0f, 120.0f, false}, Case{2, 1, 480.0f, 160.0f, 120.0f, true}}) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.page);
    renderer_->layoutMode = c.mode;
    const std::array<float, 2> extent = drawPage(c.page);
    EXPECT_NEAR(renderer_->marginLeft, c.left, 1e-3f);
    EXPECT_NEAR(renderer_->marginRight, 120.0f, 1e-3f);
    EXPECT_NEAR(renderer_->marginTop, c.top, 1e-3f);
    EXPECT_NEAR(renderer_->marginBottom, c.bottom, 1e-3f);
    EXPECT_EQ(extent[0], 1000.0f);
    if (c.fullHeight) {
      EXPECT_GE(extent[1], 1400.0f);
    } else {
      EXPECT_LT(extent[1], 1400.0f);
    }
  }
}

TEST_F(PageDrawingTest, WithoutAnAreaRecordEveryMarginIsTwentyMillimetres) {
  makePages(1);
  renderer_->pageArea = nullptr;
  drawPage(0);
  // With 240 units to an inch of 25.4 mm, 20 mm come to about 188.98 units on each side.
  for (const float m :
       {renderer_->marginLeft, renderer_->marginRight, renderer_->marginTop, renderer_->marginBottom})
    EXPECT_NEAR(m, 20.0f / 25.4f * 240.0f, 1e-3f);
}

TEST_F(PageDrawingTest, ExportDiffersFromScreenOnlyByScreenMarks) {
  makePages(1);
  // Turns the grid on, so the screen drawing has more to strip than the margin frame.
  renderer_->gridSpacingX = 10.0f;
  renderer_->gridSpacingY = 10.0f;
  drawPage(0);
  std::vector<RecordedCall> screen = surface_->drawings();
  // Makes sure the screen pass did draw its marks; without them the comparison below would not
  // show that the export leaves anything out.
  ASSERT_TRUE(std::any_of(screen.begin(), screen.end(),
                          [](const RecordedCall& c) { return c.color == kMarginFrame; }));
  // Erasing keeps the order of the remaining calls, which lets the two records be compared index
  // by index.
  std::erase_if(screen, isScreenMark);

  useTarget(GraphicsHub::kExportImageTarget);
  drawPage(0);
  std::vector<RecordedCall> exported = surface_->drawings();
  ASSERT_EQ(std::count_if(exported.begin(), exported.end(), isScreenMark), 0);
  // Has to stop the test on a mismatch, since the loop uses the screen's count to index the
  // exported calls.
  ASSERT_EQ(screen.size(), exported.size());
  for (std::size_t i = 0; i < screen.size(); ++i) {
    EXPECT_EQ(screen[i].kind, exported[i].kind) << i;
    EXPECT_EQ(screen[i].args, exported[i].args) << i;
  }
}

TEST_F(PageDrawingTest, GridWithAStepLostToRoundingIsNotDrawn) {
  makePages(1);
  // Added to a coordinate such as 240, so small a step vanishes in a float, and a loop that
  // advances by adding it would never reach the page edge.
  renderer_->gridSpacingX = 1.0e-30f;
  renderer_->gridSpacingY = 1.0e-30f;
  drawPage(0);  // returns: the loop is bounded
  for (const RecordedCall& c : surface_->drawings()) EXPECT_NE(c.color & 0xFFFFFF, 0x00FFFFu);
}

TEST_F(PageDrawingTest, PageNumberBlockByOddOrEvenPage) {
  makePages(2);
  // The list makes both page-number blocks when it has none.
  blocks_.indexSpecialBlocks();
  ASSERT_NE(blocks_.secondSpecial(), nullptr);
  const int odd = blocks_.firstSpecialIndex();
  const int even = blocks_.secondSpecialIndex();
  // If both blocks had the same index, the id checks below could not tell an odd page from an even
  // one.
  ASSERT_NE(odd, even);
  ASSERT_NE(blocks_.firstSpecial(), nullptr);
  // Index 0 is page 1, hence the odd block; index 1 is page 2 and takes the even one.
  drawPage(0);
  ASSERT_EQ(renderer_->pages[0].hitBoxes.size(), 1u);
  EXPECT_EQ(renderer_->pages[0].hitBoxes[0].id, odd);
  drawPage(1);
  ASSERT_EQ(renderer_->pages[1].hitBoxes.size(), 1u);
  EXPECT_EQ(renderer_->pages[1].hitBoxes[0].id, even);
}

TEST_F(PageDrawingTest, WithoutABlockThePageShowsNumberAndCount) {
  makePages(2);
  drawPage(1);
  // Hit boxes are recorded for page-number blocks; the plain number and count drawn instead leaves
  // the list empty.
  EXPECT_TRUE(renderer_->pages[1].hitBoxes.empty());
}

}  // namespace
}  // namespace vexnor
