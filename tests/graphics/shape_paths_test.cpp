// The fixed shapes of the drawing context, checked point by point through the recording
// surface.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "graphics/graphics_texts.h"
#include "graphics/recording_hub.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;
using Kind = RecordedCall::Kind;
using Verb = VectorPath::Verb;

struct Step {
  Verb verb;
  std::vector<PointF> points;
};

// The path as verbs with their points, for comparison with a written-out expectation.
std::vector<Step> steps(const VectorPath& path) {
  std::vector<Step> out;
  // The path keeps its points in one flat list, so p runs on across the verbs and pointCount says
  // how many each one takes. M takes 1, Q takes 2 and Z none: after M(0, 100) the Quad reads
  // points 1 and 2.
  std::size_t p = 0;
  for (Verb verb : path.verbs()) {
    Step step{verb, {}};
    for (int i = 0; i < VectorPath::pointCount(verb); ++i) step.points.push_back(path.points()[p++]);
    out.push_back(step);
  }
  return out;
}

std::string describe(const std::vector<Step>& path) {
  // Indexed by the numeric value of the verb, so the letters must stand in the order in which
  // VectorPath::Verb declares its values.
  static const char* kNames[] = {"M", "L", "Q", "C", "Z"};
  std::string out;
  for (const Step& step : path) {
    out += kNames[static_cast<int>(step.verb)];
    for (const PointF& point : step.points)
      out += " " + std::to_string(point.x) + "," + std::to_string(point.y);
    out += "; ";
  }
  return out;
}

// Sizes are checked fatally because the loops index both lists with the same i and j. A fatal
// failure returns from this helper alone; the calling test carries on.
void expectPath(const VectorPath& actual, const std::vector<Step>& expected) {
  const std::vector<Step> got = steps(actual);
  ASSERT_EQ(got.size(), expected.size()) << describe(got);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].verb, expected[i].verb) << "step " << i << ": " << describe(got);
    ASSERT_EQ(got[i].points.size(), expected[i].points.size());
    for (std::size_t j = 0; j < got[i].points.size(); ++j) {
      EXPECT_NEAR(got[i].points[j].x, expected[i].points[j].x, 1e-4) << "step " << i << ": " << describe(got);
      EXPECT_NEAR(got[i].points[j].y, expected[i].points[j].y, 1e-4) << "step " << i << ": " << describe(got);
    }
  }
}

// Control points come before the end point: Q(10, 80, 25, 80) bends towards (10, 80) and ends at
// (25, 80). A step starts where the one before it ended.
Step M(float x, float y) { return {Verb::Move, {{x, y}}}; }
Step L(float x, float y) { return {Verb::Line, {{x, y}}}; }
Step Q(float cx, float cy, float x, float y) { return {Verb::Quad, {{cx, cy}, {x, y}}}; }
Step C(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  return {Verb::Cubic, {{c1x, c1y}, {c2x, c2y}, {x, y}}};
}
Step Z() { return {Verb::Close, {}}; }

class ShapePathsTest : public ::testing::Test {
 protected:
  ShapePathsTest() {
    // "0" is 8 wide at 16: hook unit u = 4, hook s = 12.
    hub().setFont(texts::kFontPlainText);
    hub().setFontSize(16.0f);
  }
  GraphicsHub& hub() { return recording_.hub(); }
  std::vector<RecordedCall> drawings() { return recording_.surface().drawings(); }

  test_support::RecordingHub recording_;
};

struct PathCase {
  const char* name;
  std::function<void(GraphicsHub&)> draw;
  Kind kind;
  std::vector<Step> path;
};

// The control points follow from the sizes. A short band 50 wide has k = 0.2, so its controls lie
// 0.2 x 50 = 10 in from either end, at x = 10 and 40; the return edge peaks 1 lower. A hook's
// control lies 0.3 s = 3.6 in from its foot and 0.3 u = 1.2 below the line, so a line at y = 10
// gives (3.6, 11.2). An arch's controls lie 0.18 of the width in: 7.2 for 40 and 18 for 100.
TEST_F(ShapePathsTest, EachShapeHasItsPoints) {
  const std::vector<PathCase> cases = {
      {"short arc band: k = 0.2, outer peak (25, 80), inner (25, 81)",
       [](GraphicsHub& h) { h.fillBoxPath(0, 100, 50, 120, 1); },
       Kind::FillPath,
       {M(0, 100), Q(10, 80, 25, 80), Q(40, 80, 50, 100), M(50, 100), Q(40, 81, 25, 81), Q(10, 81, 0, 100),
        Z()}},
      {"long arc band: k = 0.1",
       [](GraphicsHub& h) { h.fillBoxPath(0, 100, 100, 120, 1); },
       Kind::FillPath,
       {M(0, 100), Q(10, 80, 50, 80), Q(90, 80, 100, 100), M(100, 100), Q(90, 81, 50, 81), Q(10, 81, 0, 100),
        Z()}},
      {"quadrilateral visits 1, 2, 4, 3",
       [](GraphicsHub& h) { h.drawFourPointPath(0, 0, 10, 2, 0, 5, 10, 7); },
       Kind::FillPath,
       {M(0, 0), L(10, 2), L(10, 7), L(0, 5), Z()}},
      {"hook at the left",
       [](GraphicsHub& h) { h.drawKindPath(0, 10, 100, 20, 1); },
       Kind::StrokePath,
       {M(0, 20), Q(3.6f, 11.2f, 12, 10), L(100, 10)}},
      {"plain line",
       [](GraphicsHub& h) { h.drawKindPath(0, 10, 100, 20, 2); },
       Kind::StrokePath,
       {M(0, 10), L(100, 10)}},
      {"hook at the right",
       [](GraphicsHub& h) { h.drawKindPath(0, 10, 100, 20, 3); },
       Kind::StrokePath,
       {M(100, 20), Q(96.4f, 11.2f, 88, 10), L(0, 10)}},
      {"hook at the right wider than the box ends where the hook does",
       [](GraphicsHub& h) { h.drawKindPath(95, 10, 100, 20, 3); },
       Kind::StrokePath,
       {M(100, 20), Q(96.4f, 11.2f, 88, 10), L(88, 10)}},
      {"two-way variant 0 at S / u = 10 is an arch (rounded ends)",
       [](GraphicsHub& h) { h.drawTwoWayPath(0.4f, 0, 40, 40, 0, true); },
       Kind::StrokePath,
       {M(0, 40), Q(7.2f, 10, 20, 10), Q(32.8f, 10, 40, 40)}},
      {"two-way variant 0 at S / u = 10.5 is a bracket",
       [](GraphicsHub& h) { h.drawTwoWayPath(0, 0, 42, 40, 0, true); },
       Kind::StrokePath,
       {M(0, 40), Q(3.6f, 1.2f, 12, 0), L(30, 0), Q(38.4f, 1.2f, 42, 40)}},
      {"two-way variant 5 is always a bracket",
       [](GraphicsHub& h) { h.drawTwoWayPath(0, 0, 20, 40, 5, true); },
       Kind::StrokePath,
       {M(0, 40), Q(3.6f, 1.2f, 12, 0), L(8, 0), Q(16.4f, 1.2f, 20, 40)}},
      {"upward arch is held to 2.5 u: Y = 10",
       [](GraphicsHub& h) { h.drawTwoWayPath(0, 0, 100, 40, 1, true); },
       Kind::StrokePath,
       {M(0, 40), Q(18, 10, 50, 10), Q(82, 10, 100, 40)}},
      {"downward arch: m = -65 negated, Y = 65",
       [](GraphicsHub& h) { h.drawTwoWayPath(0, 0, 100, 40, 1, false); },
       Kind::StrokePath,
       {M(0, 40), Q(18, 65, 50, 65), Q(82, 65, 100, 40)}},
      {"brace: ends at x2, outer point (6, 50), inner point (7, 50)",
       [](GraphicsHub& h) { h.fillBracePath(10, 0, 20, 100); },
       Kind::FillPath,
       {M(20, 0), Q(1, 10, 15, 35), Q(18, 45, 6, 50), Q(18, 55, 15, 65), Q(1, 90, 20, 100), Q(12, 95, 17, 80),
        Q(29, 57.5f, 7, 50), Q(29, 42.5f, 17, 20), Q(12, 5, 20, 0), Z()}},
      {"open bracket",
       [](GraphicsHub& h) { h.drawConnectorPathKind5(0, 0, 10, 50); },
       Kind::StrokePath,
       {M(10, 0), L(0, 0), L(0, 50), L(10, 50)}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    recording_.surface().clear();
    c.draw(hub());
    const auto drawn = drawings();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, c.kind);
    expectPath(drawn[0].path, c.path);
  }
}

// The first three calls draw nothing because of their arguments, with drawing still enabled. From
// fillBoxPath to drawConnectorPathKind5 the later calls reuse arguments that do draw in the table
// above, so the switch alone accounts for their silence.
TEST_F(ShapePathsTest, ShapesThatDrawNothing) {
  hub().drawKindPath(0, 10, 100, 20, 4);       // no such kind
  hub().drawTwoWayPath(5, 0, 5, 40, 1, true);  // no width
  hub().fillBoxPath(0, 0, std::numeric_limits<float>::infinity(), 10, 1);
  EXPECT_TRUE(drawings().empty());

  hub().setDrawingEnabled(false);
  hub().fillBoxPath(0, 100, 50, 120, 1);
  hub().drawFourPointPath(0, 0, 10, 2, 0, 5, 10, 7);
  hub().drawKindPath(0, 10, 100, 20, 2);
  hub().drawTwoWayPath(0, 0, 100, 40, 1, true);
  hub().fillBracePath(10, 0, 20, 100);
  hub().drawConnectorPathKind5(0, 0, 10, 50);
  hub().drawConnectorPathKind4(0, 0, 18, 50);
  hub().drawSymbolText(0, 0, 100, 21);
  EXPECT_TRUE(drawings().empty());
}

TEST_F(ShapePathsTest, RoundedRectanglesAreRoundedToWholeUnitsAndDrawnByPaintMode) {
  // At (0, 1), 20 x 10, corners 8 across: quarter ellipses of radius 4 (control distance
  // 4 x 0.5523).
  const float k = 4.0f * 0.5522847498f;
  // Position and size are rounded one by one: 0.4 gives x = 0 and 20.4 a width of 20, so the right
  // edge is 20, where rounding the sum 20.8 would give 21.
  hub().drawRoundRect(0.4f, 0.6f, 20.4f, 10.4f, 8.2f);
  hub().setPaintMode(1);
  // Corners wider than a side are as wide as that side.
  hub().drawRoundRect(0.0f, 0.0f, 20.0f, 10.0f, 30.0f);
  // Mode 2 leaves the shape out. Mode 0 is then restored so that the negative width, not the mode,
  // is what stops the last call; two of the four calls remain.
  hub().setPaintMode(2);
  hub().drawRoundRect(0.0f, 0.0f, 20.0f, 10.0f, 4.0f);
  hub().setPaintMode(0);
  hub().drawRoundRect(0.0f, 0.0f, -2.0f, 10.0f, 4.0f);
  const auto drawn = drawings();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].kind, Kind::FillPath);
  expectPath(drawn[0].path,
             {M(4, 1), L(16, 1), C(16 + k, 1, 20, 5 - k, 20, 5), L(20, 7), C(20, 7 + k, 16 + k, 11, 16, 11),
              L(4, 11), C(4 - k, 11, 0, 7 + k, 0, 7), L(0, 5), C(0, 5 - k, 4 - k, 1, 4, 1), Z()});
  EXPECT_EQ(drawn[1].kind, Kind::StrokePath);
  EXPECT_EQ(drawn[1].path.bounds(), (RectF{0, 0, 20, 10}));
  // Corners 30 across are cut to 20 along the top, a radius of 10. Point 0 is the start and point
  // 1 the end of the top line, which has shrunk to nothing at x = 10.
  EXPECT_EQ(drawn[1].path.points()[1].x, 10.0f) << "the corners meet in the middle of the long side";
}

TEST_F(ShapePathsTest, FillsIgnoreThePaintMode) {
  hub().setPaintMode(1);
  hub().fillBracePath(10, 0, 20, 100);
  hub().setPaintMode(2);
  hub().fillBoxPath(0, 100, 50, 120, 1);
  const auto drawn = drawings();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].kind, Kind::FillPath);
  EXPECT_EQ(drawn[1].kind, Kind::FillPath);
}

// The baseline y of each glyph run drawn: the fixed glyphs stand on it.
std::vector<float> runBaselines(const std::vector<RecordedCall>& drawn) {
  std::vector<float> out;
  for (const RecordedCall& call : drawn) out.push_back(call.path.bounds()->bottom);
  return out;
}

// The origin x of each glyph run drawn, whole units: the fixed glyphs start 0.05 of the size
// right of it.
std::vector<float> runOrigins(const std::vector<RecordedCall>& drawn, float size) {
  std::vector<float> out;
  // At size 36 the offset is 1.8, so a left edge at 19.8 gives the origin 18. Rounding takes up
  // the float error, which lets the tests compare whole vectors for equality.
  for (const RecordedCall& call : drawn) out.push_back(std::round(call.path.bounds()->left - 0.05f * size));
  return out;
}

TEST_F(ShapePathsTest, GlyphColumnsStepByFourTenthsOfTheFontHeight) {
  struct Case {
    float y2;
    std::vector<float> baselines;
  };
  // The sizing glyph is 18 wide at 36, as is the box: the size stays 36, font height 21,
  // step 8.4; runs stand at the rounded y.
  const std::vector<Case> cases = {
      {-1.0f, {}},           // y2 < y1: none
      {0.0f, {8.0f}},        // y2 = y1: one at y1 + step
      {20.0f, {8, 17, 25}},  // 8.4, 16.8, 25.2 <= 28.4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y2);
    recording_.surface().clear();
    hub().drawConnectorPathKind4(0, 0, 18, c.y2);
    EXPECT_EQ(runBaselines(drawings()), c.baselines);
    // Holds for the empty case too: the symbol font is put in force even when no glyph is drawn,
    // and it stays so afterwards.
    EXPECT_EQ(hub().getFontSpec(), texts::kFontSymbol);
  }
  // A box twice as wide doubles the size.
  hub().drawConnectorPathKind4(0, 0, 36, 0);
  // 36 x 36 / 18 = 72. Sizing starts from 36 and not from the size in force, which was 16 when the
  // first case ran.
  EXPECT_EQ(hub().getFontSize(), 72.0f);
}

// x2 itself is still a valid origin: with glyphs 18 wide, 0, 18 and 36 are drawn for x2 = 36, and
// 54 is past it.
TEST_F(ShapePathsTest, GlyphRowsStepByTheGlyphWidth) {
  struct Case {
    float x2;
    std::vector<float> origins;
  };
  // The box is 21 high, the font height at 36: the size stays, the glyph is 18 wide and the
  // baseline at y1 + 0.3 x 21 = 6.3, drawn at 6.
  const std::vector<Case> cases = {
      {-1.0f, {}},
      {0.0f, {0.0f}},
      {36.0f, {0.0f, 18.0f, 36.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x2);
    recording_.surface().clear();
    hub().drawSymbolText(0, 0, c.x2, 21);
    const auto drawn = drawings();
    EXPECT_EQ(runOrigins(drawn, 36.0f), c.origins);
    for (const RecordedCall& call : drawn) EXPECT_FLOAT_EQ(call.path.bounds()->bottom, 6.0f);
  }
}

// Near 1e9 neighbouring floats are 64 apart, so adding a glyph width of 18 or a step of 8.4 rounds
// back to the same value. The far edge stays about 1000 away, so a loop without a check for
// progress would never reach it.
TEST_F(ShapePathsTest, GlyphLoopsThatCannotAdvanceStop) {
  // Boxes of no size keep the size and draw nothing.
  hub().drawConnectorPathKind4(10, 0, 10, 50);
  hub().drawSymbolText(0, 10, 50, 10);
  EXPECT_TRUE(drawings().empty());
  // The fixture set 16, so the 36 comes from the calls themselves, even though their boxes have no
  // size.
  EXPECT_EQ(hub().getFontSize(), 36.0f);

  // Where adding the glyph width no longer moves the position, one glyph is drawn.
  hub().drawSymbolText(1.0e9f, 0, 1.0e9f + 1000.0f, 21);
  EXPECT_EQ(drawings().size(), 1u);
  recording_.surface().clear();
  hub().drawConnectorPathKind4(0, 1.0e9f, 18, 1.0e9f + 1000.0f);
  EXPECT_EQ(drawings().size(), 1u);
}

}  // namespace
}  // namespace vexnor
