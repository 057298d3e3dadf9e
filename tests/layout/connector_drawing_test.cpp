// Drawing connector items, read back through a recording surface: where each label goes,
// what each item records of its place, and the shape each connector kind draws between the
// anchor lines of a pair. Fonts have fixed metrics (every character half the size wide, the
// font height 21 at size 36); the size unit is 36 and the hair line 3.6.
#include <gtest/gtest.h>

#include <vector>

#include "layout/connector_painter.h"
#include "layout/draw_key.h"
#include "layout/element_drawing_fixture.h"
#include "layout/layout_texts.h"
#include "layout/marker_box.h"

namespace vexnor {
namespace {

using Call = test_support::RecordedCall;

// Works out connector geometry with text measuring taken out of it: items get their widths by
// hand, so each expected coordinate follows from the numbers in the test. Tests either run a whole
// list through drawBetween or link two loose items with pair() and call drawConnector on them
// directly. Either way the result is read back from the recorded calls, from the items' bounds and
// from the state left on the hub.
class ConnectorDrawingTest : public test_support::ElementDrawingTest {
 protected:
  // An item with the measured widths set directly.
  ConnectorSpec& add(ConnectorPainter& list, TextView text, float textWidth) {
    // The item is appended, so it is the last one, and that is how it is fetched back. Tests hold
    // on to the returned reference while adding more items, so an item has to keep its address as
    // the list grows.
    list.insertItem(ConnectorPainter::kAppend, 0, 0, 0, text, texts::kElementDefaultFontSpec, u"36");
    ConnectorSpec& item = *list.item(list.size() - 1);
    item.textWidth = textWidth;
    // A label kind makes the item draw its own text; pair() overwrites it for items that are to be
    // joined by a connector.
    item.kind = ConnectorSpec::kLabelKind;
    return item;
  }

  // Links two items the way a connector needs them: each points at the other, and the closing one
  // carries the negated kind, so kind 5 is closed by -5. Only addresses are stored here, so both
  // items must stay alive until the drawing is done.
  static void pair(ConnectorSpec& opening, ConnectorSpec& closing, int kind, int alignCode) {
    opening.kind = kind;
    closing.kind = -kind;
    opening.partner = &closing;
    closing.partner = &opening;
    // Both ends get the same align code, so the expected position does not depend on which of the
    // two is consulted.
    opening.alignCode = closing.alignCode = alignCode;
  }
};

// The place record's fields, as the drawing keys read them.
std::vector<float> placeOf(const ConnectorSpec& item) {
  const DrawKeyFields fields(item.placeText, texts::kPlaceSeparator);
  std::vector<float> out;
  // A field that does not read as a number becomes -999 instead of being dropped. The vector keeps
  // one entry per field, and a comparison then fails at the damaged field rather than on a shifted
  // list.
  for (std::size_t i = 0; i < fields.size(); ++i) out.push_back(fields.number(i).value_or(-999.0f));
  return out;
}

TEST_F(ConnectorDrawingTest, ItemsRunLeftToRightAndRecordWhereTheyWent) {
  ConnectorPainter list(state_.get());
  add(list, u"a", 10.0f);
  ConnectorSpec& shifted = add(list, u"b", 20.0f);
  add(list, u"c", 30.0f);
  // Offsets count in the list's offset units: 2 x 5 moves the item 10 to the right, and -1 x 4
  // moves it 4 up.
  shifted.offsetX = 2.0f;
  shifted.offsetY = -1.0f;
  list.offsetUnitX = 5.0f;
  list.offsetUnitY = 4.0f;
  list.aboveExtent = 12.0f;
  list.totalHeight = 16.0f;

  list.drawBetween(*hub_, 0.7f, 2.0f, 8.0f, 100.0f, 50.0f, 3, false);

  // The offset moves its own item only: the next one starts where it would have.
  struct Expected {
    float left;
    float right;
    float top;
  };
  // The widths 10, 20 and 30 are laid end to end from 100, which gives starts at 100, 110 and 130.
  // The second item's offset turns its 110 into 120 and its top 50 into 46, while the third still
  // starts at 130.
  const Expected expected[] = {{100.0f, 110.0f, 50.0f}, {120.0f, 140.0f, 46.0f}, {130.0f, 160.0f, 50.0f}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ConnectorSpec& item = *list.item(i);
    const Expected& e = expected[static_cast<std::size_t>(i)];
    EXPECT_TRUE(item.bounds.isSet);
    EXPECT_EQ(item.bounds.x1, e.left);
    EXPECT_EQ(item.bounds.x2, e.right);
    EXPECT_EQ(item.bounds.y1, e.top);
    EXPECT_EQ(item.bounds.y2, e.top + 16.0f);
    EXPECT_TRUE(item.drawn);
    EXPECT_EQ(item.anchorHeight, 8.0f);
    const std::vector<float> place = placeOf(item);
    // In order: the left edge, the baseline (the top plus the list's aboveExtent of 12), the top,
    // the item's index, 0.7 x 2 = 1.4 from the second and third arguments of drawBetween, and the
    // anchor height. For the second item that is 120, 58, 46, 1, 1.4, 8.
    const std::vector<float> wanted = {e.left, e.top + 12.0f, e.top, static_cast<float>(i), 1.4f, 8.0f};
    EXPECT_EQ(place, wanted);
  }
  EXPECT_EQ(hub_->strokeWidth(), 5.0f) << "2.5 x scale after a list";
}

TEST_F(ConnectorDrawingTest, AnEmptyListKeepsTheStrokeWidth) {
  ConnectorPainter list(state_.get());
  // At scale 1 a list with items would leave a width of 2.5, so 1.5 shows whether an empty one
  // touched it.
  hub_->setStrokeWidth(1.5f);
  list.drawBetween(*hub_, 1.0f, 2.0f, 8.0f, 0.0f, 0.0f, 4, true);
  EXPECT_EQ(hub_->strokeWidth(), 1.5f);
  EXPECT_TRUE(drawings().empty());
}

// The two ends sit in different lists drawn one after the other. The first pass can only record
// where its end went; the connector needs both places and so waits for the second pass.
TEST_F(ConnectorDrawingTest, APairIsDrawnOnceWhenItsSecondItemIsReached) {
  ConnectorPainter upper(state_.get());
  ConnectorPainter lower(state_.get());
  ConnectorSpec& opening = add(upper, u"(", 12.0f);
  ConnectorSpec& closing = add(lower, u")", 12.0f);
  pair(opening, closing, 5, 1);
  for (ConnectorPainter* list : {&upper, &lower}) list->totalHeight = 20.0f;

  // The opening item lands at x 40 with its top at 100 and an anchor height of 10, which puts its
  // anchor line at 100 + 10 / 2 = 105.
  upper.drawBetween(*hub_, 1.0f, 1.0f, 10.0f, 40.0f, 100.0f, 3, false);
  EXPECT_TRUE(drawings().empty()) << "a paired item draws no label, and its partner is not drawn yet";

  // The closing item starts further left, at 30, so align code 1 has to pull the opening one over
  // from 40. Its anchor line is at 200 + 6 / 2 = 203.
  lower.drawBetween(*hub_, 1.0f, 1.0f, 6.0f, 30.0f, 200.0f, 3, false);
  const std::vector<Call> drawn = drawings();
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].kind, Call::Kind::StrokePath);
  // The open bracket from the opening item's anchor line to the closing one's, at the
  // leftmost start of the two (align code 1), 12 wide.
  const float x = 30.0f;
  const float w = 12.0f;
  // With x 30 and w 12 the arms end at 39.6 and the upright stands at 34.8, running from 105 down
  // to 203.
  const std::vector<PointF> points = {
      {x + 0.8f * w, 105.0f}, {x + 0.4f * w, 105.0f}, {x + 0.4f * w, 203.0f}, {x + 0.8f * w, 203.0f}};
  EXPECT_EQ(drawn[0].path.points(), points);
  // Drawing also rewrites the bounds: the opening item was recorded at 40 by its own pass and must
  // now report the aligned start, so that its box agrees with the connector on the page.
  EXPECT_EQ(opening.bounds.x1, x);
  EXPECT_EQ(closing.bounds.x1, x);
  EXPECT_EQ(opening.bounds.x2, x + w);
  EXPECT_EQ(closing.bounds.x2, x + w);
}

TEST_F(ConnectorDrawingTest, APairAlignsOnTheLeftmostOrRightmostStart) {
  struct Case {
    int alignCode;
    float firstLeft;
    float secondLeft;
    float aligned;
  };
  // Code 1 takes the smaller of the two starts and code 2 the larger. The last case has equal
  // starts, where nothing may move.
  const Case cases[] = {{1, 30.0f, 20.0f, 20.0f}, {2, 30.0f, 20.0f, 30.0f}, {1, 20.0f, 20.0f, 20.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignCode);
    ConnectorSpec first(state_.get());
    ConnectorSpec second(state_.get());
    pair(first, second, 9, c.alignCode);
    // The widths differ on purpose, 8 against 14, so that the checks can tell whose width both
    // items end up with.
    first.bounds.set(c.firstLeft, 0.0f, c.firstLeft + 8.0f, 10.0f);
    second.bounds.set(c.secondLeft, 40.0f, c.secondLeft + 14.0f, 50.0f);
    ConnectorPainter::drawConnector(*hub_, first, second);
    // Both take the first item's width.
    EXPECT_EQ(first.bounds.x1, c.aligned);
    EXPECT_EQ(second.bounds.x1, c.aligned);
    EXPECT_EQ(first.bounds.x2, c.aligned + 8.0f);
    EXPECT_EQ(second.bounds.x2, c.aligned + 8.0f);
  }
}

// Horizontal positions are fractions of the pair's width. For kind 2 the outline starts at 100 +
// 0.6 x 20 = 112 and its point is at 103.6, half way down at y 39. Kinds 2 and 3 mirror each
// other, as do 5 and 6.
TEST_F(ConnectorDrawingTest, EachKindDrawsItsShapeBetweenTheAnchorLines) {
  // A pair 20 wide at x 100; the anchor lines at 10 + 4 and 60 + 4.
  constexpr float kX = 100.0f;
  constexpr float kW = 20.0f;
  constexpr float kYa = 14.0f;
  constexpr float kYb = 64.0f;
  constexpr float kMiddle = (kYa + kYb) / 2.0f;
  struct Case {
    int kind;
    Call::Kind drawing;
    // For paths: the first point, and the fifth (the brace's point); for the rest unused.
    std::vector<PointF> points;
  };
  const Case cases[] = {
      // A brace with its ends at the right and its point at the left.
      {2, Call::Kind::FillPath, {{kX + 0.6f * kW, kYa}, {kX + 0.18f * kW, kMiddle}}},
      // The brace turned round.
      {3, Call::Kind::FillPath, {{kX + 0.25f * kW, kYa}, {kX + 0.67f * kW, kMiddle}}},
      {5, Call::Kind::StrokePath, {{kX + 0.8f * kW, kYa}, {kX + 0.4f * kW, kYa}}},
      {6, Call::Kind::StrokePath, {{kX + 0.2f * kW, kYa}, {kX + 0.6f * kW, kYa}}},
      {9, Call::Kind::StrokeLine, {}},
      {10, Call::Kind::FillRect, {}},
  };
  for (const Case& c : cases) {
    // The closing item keeps its negative kind in both rounds, so with sign -1 both ends are
    // negative and the same shape is still expected.
    for (const int sign : {1, -1}) {
      SCOPED_TRACE(c.kind * sign);
      surface_->clear();
      ConnectorSpec first(state_.get());
      ConnectorSpec second(state_.get());
      pair(first, second, c.kind, 2);
      first.kind = c.kind * sign;  // the sign plays no part in the shape
      // Both boxes share their x and width, so aligning them changes nothing and the expected
      // points can be computed from kX and kW alone.
      first.bounds.set(kX, 10.0f, kX + kW, 20.0f);
      second.bounds.set(kX, 60.0f, kX + kW, 70.0f);
      first.anchorHeight = second.anchorHeight = 8.0f;
      ConnectorPainter::drawConnector(*hub_, first, second);
      const std::vector<Call> drawn = drawings();
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0].kind, c.drawing);
      if (c.drawing == Call::Kind::FillPath || c.drawing == Call::Kind::StrokePath) {
        const std::vector<PointF>& points = drawn[0].path.points();
        // The sizes are asserted before indexing: a filled brace is read at points 0 and 4, a
        // stroked bracket at points 0 and 1.
        ASSERT_GE(points.size(), c.drawing == Call::Kind::FillPath ? 5u : 2u);
        EXPECT_NEAR(points[0].x, c.points[0].x, 1e-4);
        EXPECT_NEAR(points[0].y, c.points[0].y, 1e-4);
        const PointF second = c.drawing == Call::Kind::FillPath ? points[4] : points[1];
        EXPECT_NEAR(second.x, c.points[1].x, 1e-4);
        EXPECT_NEAR(second.y, c.points[1].y, 1e-4);
      } else if (c.drawing == Call::Kind::StrokeLine) {
        // The dashed line starts half way across the pair, at 100 + 20 / 2 = 110, and runs from
        // one anchor line to the other.
        EXPECT_EQ(drawn[0].args, (std::vector<double>{110.0, 14.0, 112.0, 64.0}));
        EXPECT_FALSE(drawn[0].stroke.dashes.empty()) << "dashed";
      } else {
        // The bar is recorded as left, top, width and height, so its 50 is the distance between
        // the anchor lines, 64 - 14.
        EXPECT_EQ(drawn[0].args, (std::vector<double>{110.0, 14.0, 2.0, 50.0}));
      }
    }
  }
}

TEST_F(ConnectorDrawingTest, ArpeggiosHangFromTheUpperAnchorLine) {
  for (const int kind : {7, 8}) {
    SCOPED_TRACE(kind);
    surface_->clear();
    ConnectorSpec first(state_.get());
    ConnectorSpec second(state_.get());
    pair(first, second, kind, 1);
    first.bounds.set(100.0f, 10.0f, 120.0f, 20.0f);
    second.bounds.set(100.0f, 110.0f, 120.0f, 120.0f);
    ConnectorPainter::drawConnector(*hub_, first, second);
    const std::vector<Call> drawn = drawings();
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].kind, Call::Kind::FillPath);
    const auto box = drawn[0].path.bounds();
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->top, 10.0f, 1.0f) << "the glyph starts at the upper anchor line";
    // The span runs from 10 to 110, so 60 is its middle: a glyph that stayed small near the top
    // would fail here.
    EXPECT_GT(box->bottom, 60.0f) << "and reaches down the span";
  }
}

// The arrowheads are counted as a difference. The same pair is drawn first without labels, then
// with them, so the test does not depend on how many calls the column itself takes.
TEST_F(ConnectorDrawingTest, ColumnsGetArrowheadsForTheArrowLabels) {
  struct Case {
    int kind;
    const char16_t* opening;
    const char16_t* closing;
    std::size_t marks;
  };
  const Case cases[] = {
      {4, texts::kArcArrowOpenLabel, texts::kArcArrowCloseLabel, 2},
      {4, texts::kArcOpenLabel, texts::kArcArrowCloseLabel, 1},
      {4, texts::kArcOpenLabel, texts::kArcCloseLabel, 0},
      {10, texts::kColumnArrowOpenLabel, texts::kColumnArrowCloseLabel, 2},
      {10, texts::kColumnOpenLabel, texts::kColumnCloseLabel, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The column alone, then with the labels' marks.
    ConnectorSpec first(state_.get());
    ConnectorSpec second(state_.get());
    pair(first, second, c.kind, 1);
    first.bounds.set(100.0f, 10.0f, 120.0f, 20.0f);
    second.bounds.set(100.0f, 110.0f, 120.0f, 120.0f);
    surface_->clear();
    ConnectorPainter::drawConnector(*hub_, first, second);
    // The boxes already share their x and width, so this first drawing leaves them where they were
    // and the second one starts from the same geometry.
    const std::size_t plain = drawings().size();
    first.text = c.opening;
    second.text = c.closing;
    surface_->clear();
    ConnectorPainter::drawConnector(*hub_, first, second);
    EXPECT_EQ(drawings().size(), plain + c.marks);
  }
}

// A symbol font whose sizing glyph has no width.
class UnsizedColumnTest : public ConnectorDrawingTest {
 protected:
  // The zero advance is put into the metrics before the base SetUp runs, so whatever that builds
  // from the fonts already sees it.
  void SetUp() override {
    fonts_.metrics.advances = {{0xEB78, 0.0f}};
    ConnectorDrawingTest::SetUp();
  }
};

// Both labels ask for an arrowhead, and with a normal font they add two marks to a kind 10 column.
// With a zero advance there is no width to scale by, so the marks are left out and the hub's font
// size has to stay at 36.
TEST_F(UnsizedColumnTest, AColumnWithNothingToSizeByKeepsTheSizeAndDrawsNoMarks) {
  ConnectorSpec first(state_.get());
  ConnectorSpec second(state_.get());
  pair(first, second, 10, 1);
  first.text = texts::kColumnArrowOpenLabel;
  second.text = texts::kColumnArrowCloseLabel;
  first.bounds.set(100.0f, 10.0f, 120.0f, 20.0f);
  second.bounds.set(100.0f, 110.0f, 120.0f, 120.0f);
  ConnectorPainter::drawConnector(*hub_, first, second);
  const std::vector<Call> drawn = drawings();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].kind, Call::Kind::FillRect) << "the bar alone";
  EXPECT_EQ(hub_->getFontSize(), 36.0f);
}

TEST_F(ConnectorDrawingTest, OtherKindsDrawNoConnector) {
  // Values just outside the drawn kinds 2 to 10, and a negative one beyond them. The surface is
  // not cleared between rounds, so the single check at the end covers all four.
  for (const int kind : {0, 1, 11, -12}) {
    ConnectorSpec first(state_.get());
    ConnectorSpec second(state_.get());
    pair(first, second, kind, 1);
    first.kind = kind;
    ConnectorPainter::drawConnector(*hub_, first, second);
  }
  EXPECT_TRUE(drawings().empty());
}

TEST_F(ConnectorDrawingTest, LabelDrawsAccidentalTextBarsAndDots) {
  // At size 36: unit 36, gap 10.8, dot 22.32; the hair line 3.6; font height 21.
  constexpr float kGap = 10.8f;
  constexpr float kDot = 22.32f;
  constexpr float kHair = 3.6f;
  struct Case {
    int level;
    int lineCount;
    std::vector<float> dotCentres;  // y of each dot, baseline at 100
  };
  // The sign of the level picks the side and its size the number of dots. Level 2 stacks two dots
  // above the text, centred at 67.84 and 34.72. Level -1 puts one below, where each of the two
  // bars first takes 3.6 + 18, so its centre is at 100 + 10.8 + 43.2 + 11.16 = 165.16.
  const Case cases[] = {
      {2, 0, {100.0f - 21.0f - kDot / 2.0f, 100.0f - 21.0f - kDot / 2.0f - (kGap + kDot)}},
      {-1, 2, {100.0f + kGap + 2.0f * (kHair + 18.0f) + kDot / 2.0f}},
      {0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    surface_->clear();
    ConnectorPainter list(state_.get());
    ConnectorSpec& item = add(list, u"x", 18.0f);
    item.level = c.level;
    item.lineCount = c.lineCount;
    item.accidental = 1;
    item.accidentalWidth = 18.0f;
    item.drawLabel(*hub_, 50.0f, 100.0f, 1.0f, false);

    const std::vector<Call> fills = surface_->calls(Call::Kind::FillPath);
    ASSERT_EQ(fills.size(), 2u) << "the accidental, then the text";
    // The ink of a test glyph begins 0.05 of the font size right of its origin, 1.8 here. The
    // accidental starts at 50, and the text follows after the accidental's width of 18, at 68.
    EXPECT_NEAR(fills[0].path.bounds()->left, 50.0f + 0.05f * 36.0f, 1e-3);
    EXPECT_NEAR(fills[1].path.bounds()->left, 68.0f + 0.05f * 36.0f, 1e-3);
    // Bars under the accidental and the text, a hair line high.
    const std::vector<Call> bars = surface_->calls(Call::Kind::FillRect);
    ASSERT_EQ(bars.size(), static_cast<std::size_t>(c.lineCount));
    for (std::size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(bars[i].args[0], 50.0);
      // The bar spans the accidental and the text together, 18 + 18.
      EXPECT_EQ(bars[i].args[2], 36.0);
    }
    const std::vector<Call> dots = surface_->calls(Call::Kind::FillOval);
    ASSERT_EQ(dots.size(), c.dotCentres.size());
    for (std::size_t i = 0; i < dots.size(); ++i) {
      // Centred over the text; rounded as the hub rounds ovals.
      EXPECT_NEAR(dots[i].args[0] + dots[i].args[2] / 2.0, 68.0 + 9.0, 1.0);
      EXPECT_NEAR(dots[i].args[1] + dots[i].args[3] / 2.0, c.dotCentres[i], 1.0);
    }
    // Later drawing on the same hub starts from this state, so the paint mode and line width a
    // label leaves behind are checked too.
    EXPECT_EQ(hub_->paintMode(), 0);
    EXPECT_EQ(hub_->strokeWidth(), kHair);
  }
}

TEST_F(ConnectorDrawingTest, APlaceholderLabelShowsAsAGreyBoxWhenHighlighted) {
  for (const bool highlight : {true, false}) {
    SCOPED_TRACE(highlight);
    surface_->clear();
    hub_->setColor(0x102030);
    ConnectorPainter list(state_.get());
    ConnectorSpec& item = add(list, texts::kPlaceholderText, 9.0f);
    // The grey box comes from these bounds and not from the position passed to drawLabel: its top
    // is 20 although the call gives y 40. It is recorded as left, top, width and height, hence 10,
    // 20, 20, 30.
    item.bounds.set(10.0f, 20.0f, 30.0f, 50.0f);
    item.drawLabel(*hub_, 10.0f, 40.0f, 1.0f, highlight);
    const std::vector<Call> boxes = surface_->calls(Call::Kind::StrokeRect);
    ASSERT_EQ(boxes.size(), highlight ? 1u : 0u);
    if (highlight) {
      EXPECT_EQ(boxes[0].color, MarkerBox::kPlaceholderGrey);
      EXPECT_EQ(boxes[0].args, (std::vector<double>{10.0, 20.0, 20.0, 30.0}));
    }
    // The colour was set without alpha and reads back opaque, so the expected value has FF in
    // front.
    EXPECT_EQ(hub_->getColor(), 0xFF102030u) << "the colour comes back";
  }
}

TEST_F(ConnectorDrawingTest, AnItemIsDrawnAgainAtItsRecordedPlaceOrRelativeToTheList) {
  ConnectorPainter list(state_.get());
  add(list, u"a", 18.0f);
  ConnectorSpec& placeholder = add(list, texts::kPlaceholderText, 9.0f);
  list.aboveExtent = 25.0f;
  list.totalHeight = 30.0f;
  // This pass records the places used below: the label at x 40 with its baseline at 60 + 25 = 85,
  // and the placeholder after it at 40 + 18 = 58.
  list.drawBetween(*hub_, 1.0f, 1.0f, 8.0f, 40.0f, 60.0f, 3, false);

  // Takes the last filled path as the label; -1 stands for no ink, which none of the expected
  // positions can match.
  const auto labelLeft = [&] {
    const std::vector<Call> fills = surface_->calls(Call::Kind::FillPath);
    return fills.empty() ? -1.0f : fills.back().path.bounds()->left;
  };
  const auto labelBaseline = [&] {
    const std::vector<Call> fills = surface_->calls(Call::Kind::FillPath);
    return fills.empty() ? -1.0f : fills.back().path.bounds()->bottom;
  };
  surface_->clear();
  // The 500s are decoys: the item has a recorded place, and that must win over the position passed
  // in.
  list.drawItemAt(*hub_, 0, 500.0f, 500.0f);
  EXPECT_NEAR(labelLeft(), 40.0f + 1.8f, 1e-3) << "where the pass drew it";
  EXPECT_NEAR(labelBaseline(), 85.0f, 1e-3);

  surface_->clear();
  // Here the position passed in counts, and the baseline is 300 + 25 = 325.
  list.drawItem(*hub_, 0, true, 200.0f, 300.0f);
  EXPECT_NEAR(labelLeft(), 200.0f + 1.8f, 1e-3) << "at x, with the baseline the list's extent below y";
  EXPECT_NEAR(labelBaseline(), 325.0f, 1e-3);

  // A placeholder draws only its outlined box, and leaves the hub outlining.
  surface_->clear();
  list.drawItemAt(*hub_, 1, 0.0f, 0.0f);
  const std::vector<Call> drawn = drawings();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].kind, Call::Kind::StrokeRect);
  // The box is the placeholder's own recorded one: left 58, top 60, its text width of 9 and the
  // list's total height of 30.
  EXPECT_EQ(drawn[0].args, (std::vector<double>{58.0, 60.0, 9.0, 30.0}));
  EXPECT_EQ(placeholder.bounds.x1, 58.0f);
  EXPECT_EQ(hub_->paintMode(), 1);
}

TEST_F(ConnectorDrawingTest, AnItemWithoutAPlaceDrawsNothing) {
  ConnectorPainter list(state_.get());
  ConnectorSpec& item = add(list, u"a", 18.0f);
  // No pass has placed this item yet, so there is no record to read.
  list.drawItemAt(*hub_, 0, 0.0f, 0.0f);  // never drawn
  // A record is readable only with exactly six numeric fields. These have five fields, a field
  // that is not a number, and seven fields.
  for (const char16_t* damaged :
       {u"1.0;2.0;3.0;0;1.0;", u"1.0;x;3.0;0;1.0;8.0;", u"1.0;2.0;3.0;0;1.0;8.0;9;"}) {
    item.placeText = damaged;
    list.drawItemAt(*hub_, 0, 0.0f, 0.0f);
  }
  // The record is made readable before the bad indices are tried, so the index alone must be what
  // stops the drawing.
  item.placeText = u"1.0;2.0;3.0;0;1.0;8.0;";
  // An index outside the list draws nothing either.
  for (const int index : {-1, 1, 1000}) {
    list.drawItemAt(*hub_, index, 0.0f, 0.0f);
    list.drawItem(*hub_, index, true, 0.0f, 0.0f);
  }
  EXPECT_TRUE(drawings().empty());
  // The counterpart to the checks above: the same item does draw once its record and index are
  // good, which shows that the silence came from the damage and not from an item that could not
  // draw at all.
  list.drawItemAt(*hub_, 0, 0.0f, 0.0f);
  EXPECT_FALSE(drawings().empty()) << "a readable place draws";
}

}  // namespace
}  // namespace vexnor
