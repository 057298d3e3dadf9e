/*
 * Draws single bars onto a recording surface and judges them by the filled paths that arrive there
 * and by the boxes left on the cells. No layout pass runs: placedRow and the tests set the boxes,
 * columns and name sizes that drawBar reads. A test that needs another time signature or a fresh
 * start replaces bar_ and clears rows_, then places the row again before drawing. Since the
 * surface keeps adding up calls, it is cleared wherever an earlier drawing would spoil the count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "layout/element_painter.h"
#include "model/bar_layout_fixture.h"
#include "model/element_ops.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

using Kind = test_support::RecordedCall::Kind;

// One row's cell placed on the page as the page layout places it, its headers
// due in this bar; the bar-line groups draw nothing of their own.
class ElementOpsDrawingTest : public test_support::BarLayoutTest {
 protected:
  void SetUp() override {
    BarLayoutTest::SetUp();
    // These values belong to the bar made by the base set-up, so a test that replaces bar_ has to
    // set the opening style again.
    bar_->openingGroup.effectiveStyle = kUndrawnStyle;
    bar_->closingGroup.effectiveStyle = kUndrawnStyle;
    bar_->secondBox.set(100.0f, 50.0f, 400.0f, 150.0f);
  }

  // Returns the row's index for use with cell(). The text box is 40 high, like the row's line
  // height, and sits in the middle of the cell box: 80 to 120 within 50 to 150.
  int placedRow(int type) {
    const int row = appendRow(type);
    rows_.getItem(row)->lineHeight = 40.0f;
    rows_.getItem(row)->headWidth = 30.0f;
    ElementRecord& placed = cell(row);
    placed.box.set(100.0f, 50.0f, 400.0f, 150.0f);
    placed.textBox.set(100.0f, 80.0f, 400.0f, 120.0f);
    placed.headerFlag = true;
    return row;
  }

  // The shapes drawn: every text and every line is one filled path.
  std::size_t shapesDrawn() const { return surface_->count(Kind::FillPath); }

  void drawOpening(bool force = false) { bar_->drawBar(*hub_, 0, rows_, force, 0.0f, 0.0f, BarEdgeFlags{}); }

  static constexpr int kUndrawnStyle = 10;
};

TEST_F(ElementOpsDrawingTest, ATimeSignatureIsDrawnAsItsRowShowsIt) {
  struct Case {
    int type;
    Text text;
    std::size_t shapes;
  };
  const Case cases[] = {
      {0, u"6/8", 3},   // two figures with a line between them
      {-3, u"6/8", 2},  // a staff stacks them without a line
      {0, u"C", 1},     // a named form is drawn once
  };
  for (const Case& c : cases) {
    // The signature is handed over when the bar is built, so each case needs a new bar.
    bar_ = std::make_unique<ElementOps>(*state_, *hub_, c.text);
    bar_->openingGroup.effectiveStyle = kUndrawnStyle;
    rows_.clear();
    placedRow(c.type);
    // The signature is drawn in this column; tests that leave it unset count no signature among
    // their shapes.
    bar_->timeSignatureColumn = 20.0f;
    surface_->clear();
    drawOpening();
    EXPECT_EQ(shapesDrawn(), c.shapes) << c.type << " " << toUtf8(c.text);
  }
}

TEST_F(ElementOpsDrawingTest, StaffTimeSignaturesAreDrawnLarger) {
  placedRow(0);
  bar_->timeSignatureColumn = 20.0f;
  drawOpening();
  const auto numbered = surface_->calls(Kind::FillPath);

  bar_ = std::make_unique<ElementOps>(*state_, *hub_, u"4/4");
  bar_->openingGroup.effectiveStyle = kUndrawnStyle;
  rows_.clear();
  placedRow(-3);
  bar_->timeSignatureColumn = 20.0f;
  surface_->clear();
  drawOpening();
  const auto staff = surface_->calls(Kind::FillPath);
  ASSERT_FALSE(numbered.empty());
  ASSERT_FALSE(staff.empty());
  ASSERT_TRUE(staff[0].path.bounds() && numbered[0].path.bounds());
  // Compares the first path of each drawing; the staff's must be more than twice as high.
  EXPECT_GT(staff[0].path.bounds()->height(), 2.0f * numbered[0].path.bounds()->height());
}

TEST_F(ElementOpsDrawingTest, HiddenHeadersAreDrawnOnlyWhenForced) {
  placedRow(0);
  bar_->timeSignatureColumn = 20.0f;
  bar_->hideHeader = 1;
  drawOpening(false);
  EXPECT_EQ(shapesDrawn(), 0u);
  drawOpening(true);
  // The surface was not cleared, but the first drawing added nothing, so all three shapes come
  // from the forced one: two figures and the line between them.
  EXPECT_EQ(shapesDrawn(), 3u);
}

TEST_F(ElementOpsDrawingTest, ClefsAreDrawnOnlyAtALineStart) {
  const int row = placedRow(-3);
  cell(row).headerText = texts::kClefTreble;
  drawOpening();
  EXPECT_EQ(shapesDrawn(), 0u);
  // A name column with a width is what makes this bar count as a line start; nothing else changes
  // between the two drawings.
  bar_->nameColumn = 30.0f;
  drawOpening();
  EXPECT_EQ(shapesDrawn(), 1u);
  // Its box is where the glyph went.
  const BoxValue* clef = cell(row).headerPartBox(ElementRecord::kClefItem);
  ASSERT_NE(clef, nullptr);
  EXPECT_TRUE(clef->isSet);
}

TEST_F(ElementOpsDrawingTest, AnUnknownClefDrawsNothing) {
  const int row = placedRow(-3);
  // Apart from the clef's name the set-up is that of a clef that does get drawn, so the zero comes
  // from the name alone.
  cell(row).headerText = u"nosuchclef";
  bar_->nameColumn = 30.0f;
  drawOpening();
  EXPECT_EQ(shapesDrawn(), 0u);
}

TEST_F(ElementOpsDrawingTest, TheBreakMarkShowsOnTheScreenOnly) {
  placedRow(0);
  bar_->setKeyedNumber(2);
  bar_->drawBar(*hub_, 1, rows_, false, 0.0f, 0.0f, BarEdgeFlags{});
  const auto marks = surface_->calls(Kind::FillPath);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].color, 0xFFCCCCCCu);
  EXPECT_TRUE(bar_->box.isSet);
  EXPECT_FLOAT_EQ(bar_->box.y2, 150.0f);

  auto printed = std::make_unique<test_support::RecordingSurface>();
  // Taken before the move, because the hub owns the surface afterwards and the test still has to
  // read its calls.
  test_support::RecordingSurface* page = printed.get();
  hub_->attachTarget(GraphicsHub::kPdfTarget, std::move(printed));
  bar_->drawBar(*hub_, 1, rows_, false, 0.0f, 0.0f, BarEdgeFlags{});
  EXPECT_EQ(page->count(Kind::FillPath), 0u);
  // The screen drawing had set this box, so drawing for the PDF target must also clear it, not
  // just leave the mark out.
  EXPECT_FALSE(bar_->box.isSet);
}

TEST_F(ElementOpsDrawingTest, RowNamesShowTheirLongFormUnlessHidden) {
  struct Case {
    Text name;
    int lines;
  };
  const Case cases[] = {
      {u"Piano/Pno.", 1},    // the long form before the slash
      {u"Bass\nGuitar", 2},  // one text per line
      {texts::kHiddenRowName, 0},
      {texts::kDefaultGlyphText, 0},
  };
  for (const Case& c : cases) {
    bar_ = std::make_unique<ElementOps>(*state_, *hub_, u"4/4");
    bar_->openingGroup.effectiveStyle = kUndrawnStyle;
    rows_.clear();
    const int row = placedRow(0);
    cell(row).nameText = c.name;
    // Set by hand, as no layout pass has measured the name.
    cell(row).nameWidth = 40.0f;
    cell(row).nameHeight = 12.0f;
    surface_->clear();
    drawOpening();
    EXPECT_EQ(shapesDrawn(), static_cast<std::size_t>(c.lines)) << toUtf8(c.name);
    const BoxValue* box = cell(row).headerPartBox(ElementRecord::kNameItem);
    ASSERT_NE(box, nullptr);
    // The name item has a box in every case, but it is set only when a text was drawn.
    EXPECT_EQ(box->isSet, c.lines > 0) << toUtf8(c.name);
  }
}

TEST_F(ElementOpsDrawingTest, ALineStartsRowNameStandsBeforeTheBar) {
  const int row = placedRow(0);
  cell(row).nameText = u"Piano";
  cell(row).nameWidth = 40.0f;
  cell(row).nameHeight = 12.0f;
  drawOpening();
  // A reference, so the checks after the second drawing read the updated box.
  const BoxValue& box = *cell(row).headerPartBox(ElementRecord::kNameItem);
  // The name ends one zoom unit left of the bar's edge at 100; at a zoom of 1 that is 99.
  EXPECT_FLOAT_EQ(box.x2, 100.0f - state_->zoom.load());

  // Inside a line it is centred on the bar line, above the row.
  bar_->linePosition = 2;
  drawOpening();
  // Half of the width of 40 lies on each side of the bar line at 100, so the box starts at 80.
  // Vertically it has to start above the text box, whose top is also 80.
  EXPECT_FLOAT_EQ(box.x1, 80.0f);
  EXPECT_LT(box.y1, 80.0f);
}

}  // namespace
}  // namespace vexnor
