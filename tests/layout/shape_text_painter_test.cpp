// Span shapes drawn on a recording surface with fixed font metrics (characters half the size
// wide, the font 21 high at size 36, the size unit 36): the lines, paths and texts of each
// kind, the sign of a kind leaving the shape alone, and a shape drawn again from its
// specification alone, at its own place and at a given one.
#include "layout/shape_text_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/text_helpers.h"
#include "graphics/shape_paths.h"
#include "layout/element_drawing_fixture.h"
#include "layout/layout_texts.h"

namespace vexnor {
namespace {

using Call = test_support::RecordedCall;
using Verb = VectorPath::Verb;

// Equality compares the floats exactly, which works because the band ends it is used on are whole
// numbers after rounding. Coordinates such as 17.2 are compared with a tolerance instead.
struct Segment {
  float x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

// Lets gtest print the segments of a failed comparison as coordinates. It has to stay in the
// namespace of Segment, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}

// The helpers read the surface's log of calls, which keeps growing until it is cleared. A test
// that draws several shapes clears the surface after each, or the next count would include the
// earlier ones.
class ShapeTextPainterTest : public test_support::ElementDrawingTest {
 protected:
  // A shape from (10, 100) to (210, 150) with a bow of 50 and both ends on the line; the
  // curve kinds draw their chord from a = 17.2 to b = 202.8 (a fifth of the size in).
  static ShapeDrawing shape(int kind, TextView label = u"", int startBar = 1, int endBar = 2) {
    // With y1 = 100 and a bow of 50 the band reaches from 100 to 150 and its middle is 125, the
    // base of many expected values below. A bar of -1 stands for an end that lies on another line.
    ShapeDrawing s;
    s.kind = kind;
    s.startBar = startBar;
    s.endBar = endBar;
    s.x1 = 10.0f;
    s.y1 = 100.0f;
    s.x2 = 210.0f;
    s.y2 = 150.0f;
    s.label = Text(label);
    s.fontSpec = u"DejaVu Sans";
    s.size = 36.0f;
    s.bow = 50.0f;
    return s;
  }

  void draw(const ShapeDrawing& s) {
    // A fresh painter for each shape keeps the specification of one case from reaching the next.
    // Tests that draw again from the specification hold a painter of their own.
    ShapeTextPainter painter(state_.get());
    painter.layoutAndDraw(*hub_, s);
  }

  // The bands of GraphicsHub::drawLine, by their two rounded ends.
  std::vector<Segment> lines() const {
    std::vector<Segment> found;
    for (const Call& call : surface_->calls(Call::Kind::FillPath)) {
      const auto& points = call.path.points();
      // Five points tell a line band from a glyph run, which has four per character, and the
      // second verb rules out paths that begin with a curve. Checking the size first also keeps
      // verbs()[1] in range.
      if (points.size() != 5 || call.path.verbs()[1] != Verb::Line) continue;
      found.push_back({points[0].x, points[0].y, points[1].x, points[1].y});
    }
    return found;
  }
  // The glyph boxes of the fixed faces, one per character: the runs are paths made of
  // nothing but closed four-point rectangles.
  std::vector<RectF> glyphs() const {
    const std::vector<Verb> box = {Verb::Move, Verb::Line, Verb::Line, Verb::Line, Verb::Close};
    std::vector<RectF> found;
    for (const Call& call : surface_->calls(Call::Kind::FillPath)) {
      const auto& verbs = call.path.verbs();
      const auto& points = call.path.points();
      // An empty path would pass the remainder test as well, so it is ruled out first. A run of
      // three characters has 15 verbs and 12 points, which the loop below cuts into three boxes.
      if (verbs.empty() || verbs.size() % box.size() != 0) continue;
      bool boxes = true;
      // The pattern starts again every five verbs, so verb 5 must be a move like verb 0. One verb
      // out of place drops the whole path.
      for (std::size_t i = 0; i < verbs.size(); ++i) boxes = boxes && verbs[i] == box[i % box.size()];
      if (!boxes) continue;
      for (std::size_t p = 0; p + 4 <= points.size(); p += 4) {
        VectorPath one;
        one.moveTo(points[p].x, points[p].y);
        for (std::size_t k = 1; k < 4; ++k) one.lineTo(points[p + k].x, points[p + k].y);
        found.push_back(*one.bounds());
      }
    }
    return found;
  }
  // Filled paths with curves: arc bands.
  std::vector<VectorPath> bands() const {
    std::vector<VectorPath> found;
    for (const Call& call : surface_->calls(Call::Kind::FillPath)) {
      const auto& verbs = call.path.verbs();
      if (std::find(verbs.begin(), verbs.end(), Verb::Quad) != verbs.end()) found.push_back(call.path);
    }
    return found;
  }
  std::vector<VectorPath> strokes() const {
    std::vector<VectorPath> found;
    // A dashed line is recorded as StrokeLine, a kind of its own, and so does not show up here.
    for (const Call& call : surface_->calls(Call::Kind::StrokePath)) found.push_back(call.path);
    return found;
  }
  // What reached the pixels, in device space.
  std::vector<VectorPath> deviceDrawings() const {
    std::vector<VectorPath> found;
    for (const Call& call : surface_->drawings()) {
      // A StrokeLine call carries its ends as four numbers and no path, so a path of two points is
      // built from them. Both sorts then go through the transform recorded with the call; without
      // it a shape drawn turned would compare equal to one drawn level.
      if (call.kind == Call::Kind::StrokeLine) {
        VectorPath line;
        line.moveTo(static_cast<float>(call.args[0]), static_cast<float>(call.args[1]));
        line.lineTo(static_cast<float>(call.args[2]), static_cast<float>(call.args[3]));
        found.push_back(line.transformed(call.transform));
      } else {
        found.push_back(call.path.transformed(call.transform));
      }
    }
    return found;
  }
};

// ---- Kinds --------------------------------------------------------------------------

TEST_F(ShapeTextPainterTest, WedgesOpenAndCloseToTheRightAndNarrowAtALineEnd) {
  // The edges at 110 and 140, the point at 125; an end on another line at 119 and 131.
  struct Case {
    const char* what;
    int kind;
    int startBar;
    int endBar;
    std::vector<Segment> expected;
  };
  // The wide end stays 30 apart (125 - 15 and 125 + 15) even when the wedge goes on to another
  // line. Only the narrow end changes: a point on this line, 12 apart (119 and 131) when it lies
  // on another.
  const Case cases[] = {
      {"opening", 5, 1, 2, {{10, 125, 210, 110}, {10, 125, 210, 140}}},
      {"opening, begun on an earlier line", 5, -1, 2, {{10, 119, 210, 110}, {10, 131, 210, 140}}},
      {"opening, going on", 5, 1, -1, {{10, 125, 210, 110}, {10, 125, 210, 140}}},
      {"opening, made from its end", -5, 1, 2, {{10, 125, 210, 110}, {10, 125, 210, 140}}},
      {"closing", 6, 1, 2, {{10, 110, 210, 125}, {10, 140, 210, 125}}},
      {"closing, going on to a later line", 6, 1, -1, {{10, 110, 210, 119}, {10, 140, 210, 131}}},
      {"closing, begun earlier", -6, -1, 2, {{10, 110, 210, 125}, {10, 140, 210, 125}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    draw(shape(c.kind, u"", c.startBar, c.endBar));
    // The comparison includes the order, so the upper edge has to be drawn before the lower one.
    EXPECT_EQ(lines(), c.expected);
    surface_->clear();
  }
}

TEST_F(ShapeTextPainterTest, BracketsHangTheirHooksFromTheEndsOnThisLine) {
  // Hooks are 0.8 of the bow: 40.
  struct Case {
    const char* what;
    const char16_t* label;
    int startBar;
    int endBar;
    std::vector<Segment> expected;
  };
  // The part of the label before "//" governs the start and the part after it the end; "-" takes
  // the hook away, and a missing second part leaves it. The line is level at y1 = 100 except when
  // only the end is on this line, where it slopes to y2 = 150 and the hook runs from there to 190.
  // The line comes first, then the start hook, then the end hook.
  const Case cases[] = {
      {"both ends", u"a//b", 1, 2, {{10, 100, 210, 100}, {10, 100, 10, 140}, {210, 100, 210, 140}}},
      {"start only", u"a//b", 1, -1, {{10, 100, 210, 100}, {10, 100, 10, 140}}},
      {"end only: to the far corner", u"a//b", -1, 2, {{10, 100, 210, 150}, {210, 150, 210, 190}}},
      {"neither end", u"a//b", -1, -1, {{10, 100, 210, 100}}},
      {"no hook at the start", u"-//b", 1, 2, {{10, 100, 210, 100}, {210, 100, 210, 140}}},
      {"no hook at the end", u"a//-", 1, 2, {{10, 100, 210, 100}, {10, 100, 10, 140}}},
      {"no hook at the only end", u"a//-", -1, 2, {{10, 100, 210, 150}}},
      {"no second part", u"a", 1, 2, {{10, 100, 210, 100}, {10, 100, 10, 140}, {210, 100, 210, 140}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    draw(shape(-7, c.label, c.startBar, c.endBar));
    EXPECT_EQ(lines(), c.expected);
    surface_->clear();
  }
}

TEST_F(ShapeTextPainterTest, CurvesTakeTheirFormFromTheEndsOnThisLineAndTheLabel) {
  // The chord at 100 (at 150 for a curve that opens downwards), the outer side at 150.
  struct Case {
    const char* what;
    const char16_t* label;
    int startBar;
    int endBar;
    int direction;
    bool band;  // else one stroked path
    // The first point of the path, which also shows the way it is drawn: a curve ending here
    // begins at its right end, 202.8, on the outer side. The long forms start at 17, the chord's
    // start of 17.2 in whole units.
    PointF from;
    std::vector<Verb> verbs;
  };
  const std::vector<Verb> straight = {Verb::Move, Verb::Line};
  const std::vector<Verb> hooked = {Verb::Move, Verb::Quad, Verb::Line};
  const std::vector<Verb> arch = {Verb::Move, Verb::Quad, Verb::Quad};
  const std::vector<Verb> bracket = {Verb::Move, Verb::Quad, Verb::Line, Verb::Quad};
  // Two arcs of two curves each, the second one closed, filled as one path; the other forms are
  // open paths that are stroked.
  const std::vector<Verb> arcBand = {Verb::Move, Verb::Quad, Verb::Quad, Verb::Move,
                                     Verb::Quad, Verb::Quad, Verb::Close};
  // A label only decides where the ends leave a choice. With both ends on this line "~tie" gives
  // the band, but "~hooks~tie" gives the stroked bracket, so the hooks win over the tie.
  const Case cases[] = {
      {"crossing the whole line", u"", -1, -1, 0, false, {17.2f, 100}, straight},
      {"begun here: hook at the start", u"", 1, -1, 0, false, {17.2f, 150}, hooked},
      {"ending here: hook at the end", u"", -1, 2, 0, false, {202.8f, 150}, hooked},
      {"opening downwards", u"", 1, -1, -1, false, {17.2f, 100}, hooked},
      {"a tie begun here", u"~tie", 1, -1, 0, true, {17.2f, 100}, arcBand},
      {"a tie ending here", u"~tie", -1, 2, 0, true, {17.2f, 100}, arcBand},
      {"a long curve: hooked", u"", 1, 2, 0, false, {17, 150}, bracket},
      {"forced arch", u"~arch", 1, 2, 0, false, {17, 150}, arch},
      {"forced hooks", u"~hooks~tie", 1, 2, 0, false, {17, 150}, bracket},
      {"a tie on this line", u"~tie", 1, 2, 0, true, {17.2f, 100}, arcBand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShapeDrawing s = shape(1, c.label, c.startBar, c.endBar);
    s.direction = c.direction;
    draw(s);
    const std::vector<VectorPath> drawn = c.band ? bands() : strokes();
    ASSERT_EQ(drawn.size(), 1u);
    // The other way of drawing must be absent, so a curve that is both filled and stroked fails
    // here.
    EXPECT_EQ((c.band ? strokes() : bands()).size(), 0u);
    EXPECT_EQ(drawn[0].verbs(), c.verbs);
    EXPECT_NEAR(drawn[0].points()[0].x, c.from.x, 1e-4);
    EXPECT_NEAR(drawn[0].points()[0].y, c.from.y, 1e-4);
    surface_->clear();
  }
}

TEST_F(ShapeTextPainterTest, AShortCurveArchesInsideItsBandWhicheverWayItOpens) {
  // 66 units of chord are short enough for the arch. Over a bow of 10 its ends lie on the
  // outer side and its control points on the chord, as the hooked form's line does: a curve
  // opening downwards sags below its ends instead of rising out of its band.
  struct Case {
    int direction;
    float endY;
    float chordY;
  };
  // Direction 0 puts the ends at y1 + bow = 110 and the controls at 100; direction -1 swaps the
  // two.
  for (const Case& c : {Case{0, 110, 100}, Case{-1, 100, 110}}) {
    SCOPED_TRACE(c.direction);
    ShapeDrawing s = shape(1);
    // The chord loses 7.2 at each side, a fifth of the size: from 17.2 to 82.8, which is 65.6
    // long.
    s.x2 = 90.0f;
    s.y2 = 110.0f;
    s.bow = 10.0f;
    s.direction = c.direction;
    draw(s);
    ASSERT_EQ(strokes().size(), 1u);
    // The points are start, control, middle, control, end, so indices 1 and 3 are the controls and
    // front and back are the two ends.
    const VectorPath arch = strokes()[0];
    ASSERT_EQ(arch.verbs(), (std::vector<Verb>{Verb::Move, Verb::Quad, Verb::Quad}));
    EXPECT_EQ(arch.points().front().y, c.endY);
    EXPECT_EQ(arch.points().back().y, c.endY);
    EXPECT_EQ(arch.points()[1].y, c.chordY);
    EXPECT_EQ(arch.points()[3].y, c.chordY);
    surface_->clear();
  }
}

TEST_F(ShapeTextPainterTest, ATupletBracketLeavesAGapForItsNumber) {
  // The gap depends on the width of the number in its own font, so the hub is given that font and
  // the shape's size before measuring. With characters 18 wide the arms end at 96.5 and 123.5.
  hub_->setFont(texts::kTupletNumberFontSpec);
  hub_->setFontSize(36.0f);
  const float numberWidth = static_cast<float>(hub_->getTextWidth(u"3"));
  // The arms end 1.5 number widths apart around the middle, 110.
  const float leftEnd = 110.0f - 0.75f * numberWidth;
  const float rightStart = 110.0f + 0.75f * numberWidth;
  for (const int rowType : {0, -1}) {
    SCOPED_TRACE(rowType);
    // Only the part before the colon is drawn, hence the single glyph expected below for "3:2".
    ShapeDrawing s = shape(9, u"3:2");
    s.rowType = rowType;
    draw(s);
    const std::vector<VectorPath> arms = strokes();
    ASSERT_EQ(arms.size(), 2u);
    // Curved towards the notes on ordinary rows, 2.5 half-widths of "0" deep (22.5); straight
    // on the special rows.
    const float hookY = rowType == 0 ? 122.5f : 100.0f;
    EXPECT_EQ(arms[0].verbs().size(), rowType == 0 ? 3u : 2u);
    EXPECT_NEAR(arms[0].points().front().x, 17.2f, 1e-4);
    EXPECT_EQ(arms[0].points().front().y, hookY);
    EXPECT_NEAR(arms[0].points().back().x, leftEnd, 1e-4);
    EXPECT_EQ(arms[0].points().back().y, 100.0f);
    // A curved right arm is drawn from its outer end towards the gap, a straight one from the gap
    // outwards, so front and back change places with the row type.
    EXPECT_NEAR(arms[1].points().front().x, rowType == 0 ? 202.8f : rightStart, 1e-4);
    EXPECT_NEAR(arms[1].points().back().x, rowType == 0 ? rightStart : 202.8f, 1e-4);
    // The number, centred in the gap and on the chord.
    const std::vector<RectF> number = glyphs();
    ASSERT_EQ(number.size(), 1u);
    EXPECT_NEAR((number[0].left + number[0].right) / 2.0f, 110.0f, 0.5f);
    EXPECT_NEAR((number[0].top + number[0].bottom) / 2.0f, 100.0f, 3.0f);
    surface_->clear();
  }
}

TEST_F(ShapeTextPainterTest, ACurveCarriesItsSubTextAndEndText) {
  // The text in double brackets is the sub-text, and what follows "//" is the end text. The glyphs
  // come back in the order they were drawn, which puts the end text at index 0.
  draw(shape(1, u"[[ab]]//x", 1, 2));
  const std::vector<RectF> texts = glyphs();
  // The end text at the chord's end (202.8), then the two characters of the sub-text.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_GT(texts[0].left, 202.8f);
  // The two characters lie on either side of the middle, 110: the first begins left of it and the
  // second ends right of it.
  EXPECT_LT(texts[1].left, 110.0f);
  EXPECT_GT(texts[2].right, 110.0f);
  // The curve reaches over the end text.
  ASSERT_EQ(strokes().size(), 1u);
  EXPECT_GT(strokes()[0].points().back().x, texts[0].right - 1.0f);
}

TEST_F(ShapeTextPainterTest, ANumberIsDrawnOnlyBetweenTwoEndsOnThisLine) {
  struct Case {
    const char16_t* label;
    int startBar;
    int endBar;
    std::size_t digits;
  };
  // A label draws nothing when it is no number, is 0 or is as large as 1000. In "7:2" only the 7
  // counts, giving one digit.
  const Case cases[] = {
      {u"12", 1, 2, 2},   {u"12", -1, 2, 0}, {u"12", 1, -1, 0}, {u"0", 1, 2, 0},
      {u"1000", 1, 2, 0}, {u"x", 1, 2, 0},   {u"7:2", 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.label));
    draw(shape(110, c.label, c.startBar, c.endBar));
    const std::vector<RectF> digits = glyphs();
    EXPECT_EQ(digits.size(), c.digits);
    // Both digits of "12" belong to one run and so to one drawing, and no line comes with them. A
    // refused label leaves no drawing at all.
    EXPECT_EQ(surface_->drawings().size(), c.digits > 0 ? 1u : 0u);
    if (c.digits == 2) {
      // Centred between 17.2 and 202.8: the text from 92 to 128, its baseline at y1 + bow.
      EXPECT_NEAR(digits[0].left, 92.0f + 1.8f, 1e-4);
      EXPECT_NEAR(digits[1].right, 128.0f - 1.8f, 1e-4);
      EXPECT_EQ(digits[0].bottom, 150.0f);
    }
    surface_->clear();
  }
}

TEST_F(ShapeTextPainterTest, ALineWithAMiddleTextBreaksAroundIt) {
  // The end lies on another line, so no end line is drawn at 210, and the second part of the label
  // adds no glyph.
  draw(shape(8, u"8va//x", 1, -1));
  // The text is 54 wide, centred: 83 to 137; the line stops a blank (18) short of it, at 125.
  const std::vector<Segment> drawn = lines();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0], (Segment{10, 125, 65, 125}));
  EXPECT_EQ(drawn[1], (Segment{155, 125, 210, 125}));
  EXPECT_EQ(drawn[2], (Segment{10, 125, 10, 150})) << "an end line at the start only";
  EXPECT_EQ(glyphs().size(), 4u) << "the three characters and the blank";
}

TEST_F(ShapeTextPainterTest, DashedLinesAndGlyphRowsLieWhereTheDirectionPutsThem) {
  struct Case {
    int direction;
    float y;
  };
  // The middle of the band, its top (1), 0.8 down (2); other directions keep the middle.
  const Case cases[] = {{0, 125}, {1, 100}, {2, 140}, {-1, 125}, {3, 125}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    ShapeDrawing dashed = shape(13);
    dashed.direction = c.direction;
    draw(dashed);
    const std::vector<Call> dashes = surface_->calls(Call::Kind::StrokeLine);
    ASSERT_EQ(dashes.size(), 1u);
    EXPECT_FALSE(dashes[0].stroke.dashes.empty());
    // Exactly four numbers are expected, the two ends of a single level line; for direction 2 its
    // y is 100 + 0.8 * 50 = 140.
    EXPECT_EQ(dashes[0].args, (std::vector<double>{10, c.y, 210, c.y}));
    surface_->clear();

    // Where a glyph's top lies depends on the font, so each row is measured against one drawn with
    // direction 1, at the top of the band. Only the distance between the two is checked: 40 for
    // direction 2 and 25 for the middle.
    ShapeDrawing row = shape(-14);
    row.direction = 1;
    draw(row);
    const std::vector<RectF> top = glyphs();
    surface_->clear();
    row.direction = c.direction;
    draw(row);
    const std::vector<RectF> placed = glyphs();
    ASSERT_FALSE(placed.empty());
    ASSERT_EQ(placed.size(), top.size());
    EXPECT_EQ(placed[0].top - top[0].top, c.y - 100.0f) << "as far below the row at the band's top";
    EXPECT_GE(placed.front().left, 10.0f);
    EXPECT_LE(placed.back().left, 210.0f);
    surface_->clear();
  }
}

TEST_F(ShapeTextPainterTest, ADashedLineIsClosedByEndLinesItsLabelAsksFor) {
  struct Case {
    const char16_t* label;
    int startBar;
    std::vector<Segment> expected;
  };
  // A quarter of the bow (12.5) up and down from the line at 125.
  const Case cases[] = {
      {u"|//|", 1, {{10, 113, 10, 138}, {210, 113, 210, 138}}},
      {u"|//|", -1, {{210, 113, 210, 138}}},
      {u"|", 1, {{10, 113, 10, 138}}},
      {u"x//x", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.label));
    draw(shape(13, c.label, c.startBar, 2));
    EXPECT_EQ(lines(), c.expected);
    surface_->clear();
  }
}

TEST_F(ShapeTextPainterTest, ALineWithAnEndTextPutsItBeyondTheEndItRunsTo) {
  // The height of the line depends on the stroke width, so it is fixed first: 100 + 49 / 2 gives
  // 124.5.
  hub_->setStrokeWidth(1.0f);
  // The line at 100 + (50 - 1) / 2, rounded to 125.
  draw(shape(18, u"x"));
  EXPECT_EQ(lines(), (std::vector<Segment>{{10, 125, 210, 125}}));
  EXPECT_TRUE(glyphs().empty()) << "no second part, no text";
  surface_->clear();

  draw(shape(18, u"x//>"));
  ASSERT_EQ(glyphs().size(), 1u);
  EXPECT_GT(glyphs()[0].left, 210.0f);
  // Fitted to a font height of 0.8 of the bow (40, the font 21 high at size 36): the glyph
  // is 0.7 of that size high.
  EXPECT_NEAR(glyphs()[0].height(), 0.7f * 36.0f * 40.0f / 21.0f, 1e-3);
  surface_->clear();

  ShapeDrawing reversed = shape(18, u"x//>");
  // The line now runs from 210 to 10, so its text belongs left of 10. At a size of about 68.6 a
  // character is some 34 wide, which fits into the 40 units allowed.
  std::swap(reversed.x1, reversed.x2);
  draw(reversed);
  ASSERT_EQ(glyphs().size(), 1u);
  EXPECT_LT(glyphs()[0].right, 10.0f);
  EXPECT_GT(glyphs()[0].left, 10.0f - 40.0f);
}

TEST_F(ShapeTextPainterTest, KindsWithoutAShapeDrawNothing) {
  for (const int kind : {0, 2, 3, 4, 10, 11, 15, 19, 20, 111, -200, 1000}) {
    SCOPED_TRACE(kind);
    // The label "3" is one that kind 110 would draw as a number, so it is the kind alone that
    // keeps the surface empty, for 111 as for the others.
    draw(shape(kind, u"3"));
    EXPECT_TRUE(surface_->drawings().empty());
    surface_->clear();
  }
}

TEST_F(ShapeTextPainterTest, TheSignOfTheKindLeavesTheShapeAlone) {
  for (const int kind : {1, 5, 6, 7, 8, 9, 13, 14, 18, 110}) {
    SCOPED_TRACE(kind);
    draw(shape(kind, u"3//x", 1, -1));
    // Compared in device space, so a difference in the transform would count as well as one in the
    // paths.
    const std::vector<VectorPath> positive = deviceDrawings();
    surface_->clear();
    draw(shape(-kind, u"3//x", 1, -1));
    EXPECT_EQ(deviceDrawings(), positive);
    surface_->clear();
  }
}

TEST_F(ShapeTextPainterTest, AnAngleTurnsTheHubAboutTheStartAndBack) {
  // The angle is given in degrees and reaches the surface in radians, 30 as pi / 6, with the start
  // (10, 100) as the pivot. The opposite turn afterwards keeps later drawing on the same hub
  // level.
  ShapeDrawing s = shape(5);
  s.angle = 30.0f;
  draw(s);
  const std::vector<Call> turns = surface_->calls(Call::Kind::Rotate);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_NEAR(turns[0].args[0], std::numbers::pi / 6.0, 1e-6);
  EXPECT_EQ(turns[0].args[1], 10.0);
  EXPECT_EQ(turns[0].args[2], 100.0);
  EXPECT_NEAR(turns[1].args[0], -std::numbers::pi / 6.0, 1e-6);
  EXPECT_NEAR(surface_->transform().yx, 0.0, 1e-9) << "turned back";
}

// ---- Drawn again from the field text -----------------------------------------------

TEST_F(ShapeTextPainterTest, TheSpecificationDrawsTheShapeAgainHereOrAtAGivenPlace) {
  struct Case {
    const char* what;
    ShapeDrawing shape;
  };
  ShapeDrawing turned = shape(5, u"", -1, 2);
  turned.angle = -20.0f;
  ShapeDrawing downwards = shape(1, u"[[rit.]]//3");
  downwards.direction = -1;
  ShapeDrawing rowOfGlyphs = shape(14);
  rowOfGlyphs.direction = 2;
  // Held as a Text so that it can be joined to the literals below. A label that contains the
  // separator must come back whole, although the same separator divides the fields of the
  // specification.
  const Text tab = texts::kShapeSpecSeparator;
  const Case cases[] = {
      {"a turned wedge", turned},
      {"a curve with a sub-text and an end text", downwards},
      {"a tie", shape(1, u"~tie", 1, -1)},
      {"a tuplet bracket", shape(9, u"5")},
      {"a bracket whose label holds the separator", shape(7, u"a" + tab + u"b//-", 1, 2)},
      {"a middle text holding the separator", shape(8, u"x" + tab + u"y")},
      {"a dashed line", shape(13, u"|//|")},
      {"a row of glyphs", rowOfGlyphs},
      {"an end text", shape(18, u"x//>")},
      {"a number", shape(110, u"12")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Laid out at a width of 3 and drawn again from a hub set to 1, so the 3 found afterwards can
    // only come from the specification.
    hub_->setStrokeWidth(3.0f);
    ShapeTextPainter painter(state_.get());
    painter.layoutAndDraw(*hub_, c.shape);
    const std::vector<VectorPath> laidOut = deviceDrawings();
    // Two empty lists would compare equal, so each shape has to have drawn something first.
    ASSERT_FALSE(laidOut.empty());
    surface_->clear();

    // The stroke width comes from the field text, not from the hub.
    hub_->setStrokeWidth(1.0f);
    ASSERT_TRUE(painter.drawFromFields(*hub_, false, 0.0f, 0.0f));
    EXPECT_EQ(deviceDrawings(), laidOut);
    EXPECT_EQ(hub_->strokeWidth(), 3.0f);
    surface_->clear();

    // With true the last two arguments are the new place of the start, and every point has to move
    // by the same (40, 25). For the turned wedge this holds only if the pivot moves along. The
    // offsets are whole numbers, so ends rounded to whole units move by exactly as much.
    ASSERT_TRUE(painter.drawFromFields(*hub_, true, c.shape.x1 + 40.0f, c.shape.y1 + 25.0f));
    const std::vector<VectorPath> moved = deviceDrawings();
    ASSERT_EQ(moved.size(), laidOut.size());
    for (std::size_t i = 0; i < moved.size(); ++i) {
      ASSERT_EQ(moved[i].points().size(), laidOut[i].points().size());
      for (std::size_t p = 0; p < moved[i].points().size(); ++p) {
        EXPECT_NEAR(moved[i].points()[p].x, laidOut[i].points()[p].x + 40.0f, 1e-3);
        EXPECT_NEAR(moved[i].points()[p].y, laidOut[i].points()[p].y + 25.0f, 1e-3);
      }
    }
    surface_->clear();
  }
}

TEST_F(ShapeTextPainterTest, ASpecificationThatDoesNotReadDrawsNothing) {
  ShapeTextPainter painter(state_.get());
  EXPECT_FALSE(painter.drawFromFields(*hub_, false, 0.0f, 0.0f)) << "never laid out";
  painter.layoutAndDraw(*hub_, shape(7, u"a//b"));
  const Text good = painter.spec;
  surface_->clear();
  const Text tab = texts::kShapeSpecSeparator;
  // One field too few, one too many, and a first field that is no longer a number.
  for (const Text& bad : {good.substr(0, good.rfind(tab)), good + tab + u"1", u"x" + good}) {
    painter.spec = bad;
    EXPECT_FALSE(painter.drawFromFields(*hub_, true, 5.0f, 5.0f));
    // All calls are checked here and not just the drawings, so a bad specification must be refused
    // before anything reaches the surface, a turn included.
    EXPECT_TRUE(surface_->calls().empty());
  }
}

TEST_F(ShapeTextPainterTest, ANegativeStrokeWidthDrawsWithNone) {
  ShapeTextPainter painter(state_.get());
  painter.layoutAndDraw(*hub_, shape(7, u"a//b"));
  // The label "a//b" does not contain the separator, so each entry of the split is one field.
  // Index 13 is the stroke width.
  std::vector<Text> fields = TextHelpers::split(painter.spec, texts::kShapeSpecSeparator);
  fields[13] = u"-4.5";
  painter.spec.clear();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Separators go only between the fields, which keeps their number as it was; a specification
    // with another number of fields is refused.
    if (i > 0) painter.spec += texts::kShapeSpecSeparator;
    painter.spec += fields[i];
  }
  ASSERT_TRUE(painter.drawFromFields(*hub_, false, 0.0f, 0.0f));
  EXPECT_EQ(hub_->strokeWidth(), 0.0f);
}

TEST_F(ShapeTextPainterTest, ANewShapeHasNothingSet) {
  const ShapeTextPainter painter(state_.get());
  EXPECT_EQ(painter.startPos.barIndex, PositionRecord::kUnset);
  EXPECT_EQ(painter.endPos.shapeIndex, PositionRecord::kUnset);
  EXPECT_FALSE(painter.box.isSet);
  EXPECT_EQ(painter.box.x1, BoxValue::kUnsetEdge);
  EXPECT_TRUE(painter.spec.empty());
  EXPECT_EQ(painter.appState, state_.get());
}

}  // namespace
}  // namespace vexnor
