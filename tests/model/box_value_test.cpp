#include "model/box_value.h"

#include <gtest/gtest.h>

namespace vexnor {
namespace {

BoxValue boxOf(float x1, float y1, float x2, float y2, float rotation = 0.0f) {
  BoxValue box;
  box.set(x1, y1, x2, y2);
  box.rotation = rotation;
  return box;
}

TEST(BoxValue, NewSetAndResetStates) {
  BoxValue box;
  EXPECT_EQ(box.x1, 0.0f);
  EXPECT_EQ(box.y2, 0.0f);
  EXPECT_FALSE(box.isSet);

  box.rotation = 30.0f;
  EXPECT_EQ(&box.set(5.0f, 4.0f, 1.0f, 2.0f), &box);
  EXPECT_TRUE(box.isSet);
  // Stored as given, not ordered.
  EXPECT_EQ(box.x1, 5.0f);
  EXPECT_EQ(box.x2, 1.0f);

  box.reset();
  EXPECT_FALSE(box.isSet);
  for (float edge : {box.x1, box.y1, box.x2, box.y2}) EXPECT_EQ(edge, BoxValue::kUnsetEdge);
  EXPECT_EQ(box.rotation, 30.0f);
  EXPECT_EQ(box.centerX(), -1.0f);
  box.rotation = 0.0f;
  // The degenerate reset box holds its own corner: callers check isSet first.
  EXPECT_TRUE(box.hitTest(-1.0f, -1.0f));
}

TEST(BoxValue, ScaledSetMultipliesThenDivides) {
  BoxValue box;
  box.setScaled(10.0f, 20.0f, 30.0f, 40.0f, 150.0f);
  EXPECT_TRUE(box.isSet);
  EXPECT_EQ(box.x1, 15.0f);
  EXPECT_EQ(box.y1, 30.0f);
  EXPECT_EQ(box.x2, 45.0f);
  EXPECT_EQ(box.y2, 60.0f);
  // Multiplying first keeps 0.1 x 30 / 100 at float 0.03, not 0.1 x 0.3.
  box.setScaled(0.1f, 0.0f, 0.0f, 0.0f, 30.0f);
  EXPECT_EQ(box.x1, 0.1f * 30.0f / 100.0f);
}

TEST(BoxValue, CentreIsFirstEdgePlusHalfTheSpan) {
  const BoxValue box = boxOf(1.0e8f, 0.0f, 1.0e8f + 8.0f, -4.0f);
  EXPECT_EQ(box.centerX(), 1.0e8f + 4.0f);
  EXPECT_EQ(box.centerY(), -2.0f);
  // At this magnitude (x1 + x2) / 2 would round differently.
  EXPECT_EQ(boxOf(16777216.0f, 0, 16777218.0f, 0).centerX(), 16777216.0f + 1.0f);
}

TEST(BoxValue, HitTestUnrotatedIsEdgeInclusiveInEitherEdgeOrder) {
  struct Case {
    float x, y;
    bool hit;
  } cases[] = {
      {5, 5, true},       {0, 0, true},       {10, 4, true},      {10, 10, true}, {0, 10, true},
      {-0.01f, 5, false}, {10.01f, 5, false}, {5, 10.01f, false}, {5, -1, false},
  };
  for (const BoxValue& box : {boxOf(0, 0, 10, 10), boxOf(10, 10, 0, 0), boxOf(10, 0, 0, 10)}) {
    for (const auto& c : cases) {
      EXPECT_EQ(box.hitTest(c.x, c.y), c.hit) << box.x1 << "," << box.y1 << " at " << c.x << "," << c.y;
    }
  }
}

TEST(BoxValue, HitTestRotatedFollowsTheTurnedSidesWithExclusiveEdges) {
  struct Case {
    float rotation;
    float x, y;
    bool hit;
  } cases[] = {
      // 45 degrees: the square stands on its corner (0, 0), reaching up to (0, 14.1).
      {45.0f, 0.0f, 7.0f, true},
      {45.0f, -1.0f, 7.0f, true},
      {45.0f, 10.0f, 10.0f, false},
      {45.0f, 5.0f, 1.0f, false},
      {45.0f, 0.0f, 15.0f, false},
      // 90 degrees: the square lies left of its pivot.
      {90.0f, -5.0f, 5.0f, true},
      {90.0f, 5.0f, 5.0f, false},
      {180.0f, -5.0f, -5.0f, true},
      {180.0f, 5.0f, 5.0f, false},
      {270.0f, 5.0f, -5.0f, true},
      {270.0f, -5.0f, 5.0f, false},
      {-90.0f, 5.0f, -5.0f, true},
      // The pivot corner itself is on two sides: outside for any rotation.
      {45.0f, 0.0f, 0.0f, false},
      {0.001f, 0.0f, 0.0f, false},
      {-30.0f, 0.0f, 0.0f, false},
      // A tiny rotation still hits the inside.
      {0.001f, 5.0f, 5.0f, true},
      {-0.001f, 5.0f, 5.0f, true},
  };
  for (const auto& c : cases) {
    const BoxValue box = boxOf(0, 0, 10, 10, c.rotation);
    EXPECT_EQ(box.hitTest(c.x, c.y), c.hit) << c.rotation << " at " << c.x << "," << c.y;
  }
  // Unrotated, the pivot corner is inside.
  EXPECT_TRUE(boxOf(0, 0, 10, 10).hitTest(0, 0));
  // Edges given right to left span the same square from the other corner.
  EXPECT_TRUE(boxOf(10, 10, 0, 0, 0.001f).hitTest(5, 5));
  EXPECT_FALSE(boxOf(10, 10, 0, 0, 0.001f).hitTest(15, 5));
}

TEST(BoxValue, RotatedDegenerateBoxIsNeverHit) {
  for (const BoxValue& box :
       {boxOf(3, 3, 3, 10, 20.0f), boxOf(3, 3, 10, 3, 20.0f), boxOf(3, 3, 3, 3, 20.0f)}) {
    for (float x : {2.0f, 3.0f, 4.0f, 6.0f}) {
      for (float y : {2.0f, 3.0f, 4.0f, 6.0f}) EXPECT_FALSE(box.hitTest(x, y)) << x << "," << y;
    }
  }
}

TEST(BoxValue, IntersectsIsEdgeInclusiveAndDoesNotNormalise) {
  const BoxValue box = boxOf(0, 0, 10, 10);
  struct Case {
    float x1, y1, x2, y2;
    bool overlaps;
  } cases[] = {
      {5, 5, 15, 15, true},   {10, 0, 20, 10, true},  {10, 10, 20, 20, true},
      {2, 2, 3, 3, true},     {-5, -5, 20, 20, true}, {10.5f, 0, 20, 10, false},
      {0, 11, 10, 20, false}, {15, 15, 5, 5, false},  // the other rectangle given right to left
  };
  for (const auto& c : cases) {
    EXPECT_EQ(box.intersects(c.x1, c.y1, c.x2, c.y2), c.overlaps) << c.x1 << "," << c.y1;
  }
  // A box given right to left overlaps nothing, not even itself.
  const BoxValue reversed = boxOf(10, 10, 0, 0);
  EXPECT_FALSE(reversed.intersects(0, 0, 10, 10));
  EXPECT_FALSE(reversed.intersects(10, 10, 0, 0));
  // Rotation plays no part.
  EXPECT_TRUE(boxOf(0, 0, 10, 10, 45.0f).intersects(9, 0, 12, 1));
}

TEST(BoxValue, DistancesAreSquaredToTheCentre) {
  const BoxValue box = boxOf(0, 0, 4, 2);
  EXPECT_EQ(box.distanceToCenter(5, 1), 9.0f);
  EXPECT_EQ(box.distanceToCenter(2, 1), 0.0f);
  EXPECT_EQ(box.distanceToCenter(-1, 5), 25.0f);
  // Only the centre is scaled: centre (2, 1) at 200 percent is (4, 2).
  EXPECT_EQ(box.distanceToCenterScaled(4, 2, 200.0f), 0.0f);
  EXPECT_EQ(box.distanceToCenterScaled(5, 1, 200.0f), 2.0f);
  EXPECT_EQ(box.distanceToCenterScaled(5, 1, 100.0f), 9.0f);
}

TEST(BoxValue, DistanceSumsTheSquaresInDouble) {
  // 4097^2 = 16785409 needs 25 bits: squared and summed in float the result
  // would be 16785408; in double the sum 16785410 rounds to float exactly.
  const BoxValue box = boxOf(0, 0, 0, 0);
  EXPECT_EQ(box.distanceToCenter(4097.0f, 1.0f), 16785410.0f);
  EXPECT_EQ(box.distanceToCenterScaled(4097.0f, 1.0f, 50.0f), 16785410.0f);
}

}  // namespace
}  // namespace vexnor
