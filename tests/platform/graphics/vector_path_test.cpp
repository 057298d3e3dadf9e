/*
 * Pins down the conventions of transforms and paths with small figures worked by hand: y points
 * down, the inner transform of a concatenation runs first, and bounds take in control points as
 * well as end points. Paths are built from single steps or shape helpers and then compared by
 * their points, verbs and bounds.
 */
#include "platform/graphics/vector_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vexnor {
namespace {

TEST(AffineTransform, RotationTurnsAboutItsCentre) {
  const AffineTransform quarter = AffineTransform::rotation(std::numbers::pi / 2, 10.0, 20.0);
  // The point one unit right of the centre goes to one unit below it. The cosine of a rounded pi /
  // 2 is not exactly 0, hence the tolerance.
  const PointF p = quarter.apply({11.0f, 20.0f});
  EXPECT_NEAR(p.x, 10.0f, 1e-5);
  EXPECT_NEAR(p.y, 21.0f, 1e-5);
  EXPECT_EQ(quarter.apply({10.0f, 20.0f}), (PointF{10.0f, 20.0f}));
}

TEST(AffineTransform, ConcatenationAppliesTheInnerTransformFirst) {
  const AffineTransform t =
      AffineTransform::translation(5.0, 0.0).concatenated(AffineTransform::scaling(2.0, 3.0));
  // Scaling first gives (2, 3), then the shift gives (7, 3). The other order would give (12, 3).
  EXPECT_EQ(t.apply({1.0f, 1.0f}), (PointF{7.0f, 3.0f}));
}

TEST(VectorPath, BoundsCoverEveryPointAndNothingForAnEmptyPath) {
  VectorPath path;
  EXPECT_FALSE(path.bounds().has_value());
  path.moveTo(1.0f, 2.0f);
  EXPECT_TRUE(path.empty()) << "a lone move draws nothing";
  path.quadTo(5.0f, -3.0f, 4.0f, 6.0f);
  path.close();
  EXPECT_FALSE(path.empty());
  // Top -3 and right 5 come from the control point, which the curve itself does not reach.
  EXPECT_EQ(path.bounds(), (RectF{1.0f, -3.0f, 5.0f, 6.0f}));
}

TEST(VectorPath, OvalPassesThroughTheMiddlesOfItsBoxSides) {
  const VectorPath oval = VectorPath::oval(10.0f, 20.0f, 8.0f, 4.0f);
  EXPECT_EQ(oval.bounds(), (RectF{10.0f, 20.0f, 18.0f, 24.0f}));
  const auto& pts = oval.points();
  // The end points of the four arcs: right, bottom, left, top middles.
  EXPECT_EQ(pts[0], (PointF{18.0f, 22.0f}));
  // An arc adds three points, two controls and its end, so the ends sit at indexes 3, 6 and 9
  // after the start at 0.
  EXPECT_EQ(pts[3], (PointF{14.0f, 24.0f}));
  EXPECT_EQ(pts[6], (PointF{10.0f, 22.0f}));
  EXPECT_EQ(pts[9], (PointF{14.0f, 20.0f}));
}

TEST(VectorPath, TransformedMovesEveryPointAndKeepsTheVerbs) {
  const VectorPath rect = VectorPath::rectangle(0.0f, 0.0f, 2.0f, 1.0f);
  const VectorPath moved = rect.transformed(AffineTransform::scaling(3.0, 3.0));
  EXPECT_EQ(moved.verbs(), rect.verbs());
  EXPECT_EQ(moved.bounds(), (RectF{0.0f, 0.0f, 6.0f, 3.0f}));
}

}  // namespace
}  // namespace vexnor
