/*
 * Checks how dashing::dash cuts paths into their "on" pieces. Most tests build a path, dash it and
 * reduce the result with pieces() to the end points of each piece, which are then compared
 * exactly. Curves are instead checked point by point against a tolerance, and unusable patterns by
 * getting the path back unchanged.
 */
#include "platform/graphics/path_dashing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vexnor {
namespace {

// The pieces of a dashed path as (x1, y1, x2, y2) of their first and last points.
std::vector<std::vector<float>> pieces(const VectorPath& path) {
  std::vector<std::vector<float>> out;
  const auto& points = path.points();
  std::size_t p = 0;
  for (VectorPath::Verb verb : path.verbs()) {
    if (verb == VectorPath::Verb::Move) {
      // A new piece starts with both ends on the same point; each following line moves the second
      // end along, so corners inside a piece don't show.
      out.push_back({points[p].x, points[p].y, points[p].x, points[p].y});
    } else if (verb == VectorPath::Verb::Line && !out.empty()) {
      out.back()[2] = points[p].x;
      out.back()[3] = points[p].y;
    }
    // Verbs own different numbers of points, so the index must move on for each verb, also for
    // those that record nothing.
    p += static_cast<std::size_t>(VectorPath::pointCount(verb));
  }
  return out;
}

VectorPath line(float x1, float y1, float x2, float y2) {
  VectorPath path;
  path.moveTo(x1, y1);
  path.lineTo(x2, y2);
  return path;
}

using Pieces = std::vector<std::vector<float>>;

TEST(PathDashing, LinesSplitIntoTheOnPieces) {
  struct Case {
    const char* name;
    std::vector<float> dashes;
    float phase;
    Pieces expected;
  };
  // The phase is where in the pattern the line starts. With {5, 5}, phase 7 lies 2 into the gap,
  // so the first dash starts at 3; phase -2 equals 8 and leaves 2 of the gap. An odd pattern is
  // doubled: {4} acts as {4, 4}.
  const Case cases[] = {
      {"even pattern", {5, 5}, 0, {{0, 0, 5, 0}, {10, 0, 15, 0}}},
      {"phase inside the first on", {5, 5}, 2.5f, {{0, 0, 2.5f, 0}, {7.5f, 0, 12.5f, 0}, {17.5f, 0, 20, 0}}},
      {"phase inside an off", {5, 5}, 7, {{3, 0, 8, 0}, {13, 0, 18, 0}}},
      {"negative phase", {5, 5}, -2, {{2, 0, 7, 0}, {12, 0, 17, 0}}},
      {"odd pattern repeats", {4}, 0, {{0, 0, 4, 0}, {8, 0, 12, 0}, {16, 0, 20, 0}}},
      {"long pattern",
       {3, 1, 1, 1},
       0,
       {{0, 0, 3, 0},
        {4, 0, 5, 0},
        {6, 0, 9, 0},
        {10, 0, 11, 0},
        {12, 0, 15, 0},
        {16, 0, 17, 0},
        {18, 0, 20, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pieces(dashing::dash(line(0, 0, 20, 0), c.dashes, c.phase, 0.1f)), c.expected) << c.name;
  }
}

TEST(PathDashing, ThePatternRunsOnAcrossCornersAndRestartsPerFigure) {
  VectorPath path;
  path.moveTo(0, 0);
  path.lineTo(6, 0);
  path.lineTo(6, 6);
  path.moveTo(0, 10);
  path.lineTo(6, 10);
  const Pieces got = pieces(dashing::dash(path, {4, 4}, 0, 0.1f));
  // The second piece starts 2 down the corner; the second figure starts on again.
  EXPECT_EQ(got, (Pieces{{0, 0, 4, 0}, {6, 2, 6, 6}, {0, 10, 4, 10}}));
}

TEST(PathDashing, ClosedFiguresDashTheirClosingSide) {
  const Pieces got = pieces(dashing::dash(VectorPath::rectangle(0, 0, 10, 10), {10, 5}, 0, 0.1f));
  // The sides add up to 40 and the pattern to 15, so dashes cover 0 to 10, 15 to 25 and 30 to 40.
  // The last one lies on the closing side and ends at the start point.
  EXPECT_EQ(got, (Pieces{{0, 0, 10, 0}, {10, 5, 5, 10}, {0, 10, 0, 0}}));
}

TEST(PathDashing, CurvesAreFlattenedWithinTheTolerance) {
  VectorPath arc;
  arc.moveTo(0, 0);
  arc.curveTo(0, 10, 10, 10, 10, 0);
  // A dash of 1000 is longer than the curve, so the result is the whole curve as one flattened
  // piece.
  const VectorPath dashed = dashing::dash(arc, {1000}, 0, 0.01f);
  ASSERT_GT(dashed.points().size(), 10u);
  for (const PointF& p : dashed.points()) {
    // The curve never rises above y = 7.5 (its middle).
    EXPECT_LE(p.y, 7.5f + 0.01f);
  }
  EXPECT_NEAR(dashed.points().back().x, 10.0f, 1e-4f);
}

TEST(PathDashing, UnusablePatternsStrokeSolid) {
  const VectorPath path = line(0, 0, 20, 0);
  for (const std::vector<float>& dashes : std::vector<std::vector<float>>{
           {}, {0, 0}, {5, -1}, {5, std::numeric_limits<float>::infinity()}, {std::nanf("")}}) {
    EXPECT_FALSE(dashing::usable(dashes));
    EXPECT_EQ(dashing::dash(path, dashes, 0, 0.1f), path);
  }
}

}  // namespace
}  // namespace vexnor
