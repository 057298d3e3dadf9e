#include "model/box_value.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "support/fixed_font_source.h"
#include "support/recording_surface.h"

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

// A hub drawing into a recording surface.
class BoxValueDrawingTest : public ::testing::Test {
 protected:
  using Kind = test_support::RecordedCall::Kind;

  BoxValueDrawingTest() : registry_(FontFolder(u"/nonexistent/"), fonts_), hub_(registry_) {
    auto surface = std::make_unique<test_support::RecordingSurface>();
    surface_ = surface.get();
    hub_.attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
  }

  // The one drawing call made, as kind and (x, y, width, height).
  void expectOneRect(Kind kind, std::vector<double> rect) {
    const auto drawn = surface_->drawings();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, kind) << test_support::kindName(drawn[0].kind);
    EXPECT_EQ(drawn[0].args, rect);
  }

  test_support::FixedFontSource fonts_;
  FontRegistry registry_;
  GraphicsHub hub_;
  test_support::RecordingSurface* surface_ = nullptr;
};

TEST_F(BoxValueDrawingTest, OffsetAndScaledDrawingMoveThenScaleInTheCurrentModeAndColour) {
  struct Case {
    float x1, y1, x2, y2;
    float dx, dy;
    float percent;  // 0: drawOffset
    int mode;
    Kind kind;
    std::vector<double> rect;
  } cases[] = {
      {1, 2, 11, 7, 0, 0, 0, 0, Kind::FillRect, {1, 2, 10, 5}},
      {1, 2, 11, 7, 3, -1, 0, 1, Kind::StrokeRect, {4, 1, 10, 5}},
      // Corners are rounded after moving: 1.3 + 0.3 = 1.6 gives 2, 10.2 + 0.3 = 10.5 gives 11.
      {1.3f, 0.2f, 10.2f, 4.6f, 0.3f, 0.2f, 0, 0, Kind::FillRect, {2, 0, 9, 5}},
      // Moved first, then scaled: (1 + 3) x 1.5 = 6, not 1 x 1.5 + 3 = 4.5; 7 x 1.5 rounds to 11.
      {1, 2, 11, 7, 3, 0, 150, 0, Kind::FillRect, {6, 3, 15, 8}},
      {10, 10, 30, 20, 0, 0, 50, 1, Kind::StrokeRect, {5, 5, 10, 5}},
      {10, 10, 30, 20, -10, -10, 100, 1, Kind::StrokeRect, {0, 0, 20, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.x1 << "," << c.y1 << " +" << c.dx << "," << c.dy << " %" << c.percent);
    surface_->clear();
    hub_.setColor(0x123456);
    hub_.setPaintMode(c.mode);
    BoxValue box;
    box.set(c.x1, c.y1, c.x2, c.y2);
    if (c.percent == 0) {
      box.drawOffset(hub_, c.dx, c.dy);
    } else {
      box.drawScaled(hub_, c.dx, c.dy, c.percent);
    }
    expectOneRect(c.kind, c.rect);
    EXPECT_EQ(surface_->drawings()[0].color, 0xFF123456u);
    EXPECT_EQ(hub_.paintMode(), c.mode);
  }
}

TEST_F(BoxValueDrawingTest, MarkersOutlineInTheirColourAndKeepIt) {
  BoxValue box;
  box.set(2.5f, 3.4f, 12.0f, 8.0f);
  hub_.setPaintMode(0);
  box.drawGrey(hub_);
  expectOneRect(Kind::StrokeRect, {3, 3, 9, 5});
  EXPECT_EQ(surface_->drawings()[0].color, 0xFF888888u);
  // Neither colour nor mode is restored.
  EXPECT_EQ(hub_.getColor(), 0xFF888888u);
  EXPECT_EQ(hub_.paintMode(), 1);

  surface_->clear();
  hub_.setPaintMode(0);
  // The top byte of the rgb is not an alpha: the tint is always at alpha 100.
  box.drawTinted(hub_, static_cast<int>(0xAB102030u));
  expectOneRect(Kind::StrokeRect, {3, 3, 9, 5});
  EXPECT_EQ(surface_->drawings()[0].color, 0x64102030u);
  EXPECT_EQ(hub_.paintMode(), 1);
  box.drawTinted(hub_, 0x00FF00);
  EXPECT_EQ(hub_.getColor(), 0x6400FF00u);
}

TEST_F(BoxValueDrawingTest, RotationIsLeftToTheOwner) {
  // A rotated box draws its unrotated edges; the hub's transform is not touched.
  BoxValue box;
  box.set(10, 10, 20, 15);
  box.rotation = 30.0f;
  box.drawGrey(hub_);
  expectOneRect(Kind::StrokeRect, {10, 10, 10, 5});
  EXPECT_TRUE(surface_->drawings()[0].transform.isIdentity());
  // Under a rotation the owner sets, the rectangle carries that transform.
  surface_->clear();
  hub_.rotate(10, 10, box.rotation);
  box.drawOffset(hub_, 0, 0);
  expectOneRect(Kind::StrokeRect, {10, 10, 10, 5});
  EXPECT_FALSE(surface_->drawings()[0].transform.isIdentity());
  EXPECT_EQ(surface_->count(Kind::Rotate), 1u);
}

}  // namespace
}  // namespace vexnor
