#include "model/bar_time_grid.h"

#include <gtest/gtest.h>

namespace vexnor {
namespace {

TEST(BarTimeGridTest, TheDensestEventSetsTheRoomOfTheTimeItCovers) {
  BarTimeGrid grid;
  // A quarter 10 wide in one row, two eighths 8 wide each in another.
  grid.raiseDensity(0, 128, 10.0f / 128.0f);
  grid.raiseDensity(0, 64, 8.0f / 64.0f);
  grid.raiseDensity(64, 128, 8.0f / 64.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(0, 64), 8.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(64, 64), 8.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(0, 128), 16.0f);
}

// Sums asked again must follow every write in between, and many spans asked in turn (more
// than are kept) must each get their own sum.
TEST(BarTimeGridTest, SumsAskedAgainFollowTheWritesBetween) {
  BarTimeGrid grid;
  struct Step {
    int from;
    int to;
    float density;
    float sum0to4;
    float sum1to2;
  };
  for (const Step& step : {
           Step{0, 4, 1.0f, 4.0f, 2.0f},
           Step{1, 3, 3.0f, 8.0f, 6.0f},
           Step{1, 3, 2.0f, 8.0f, 6.0f},  // lower: nothing changes
           Step{3, 4, 5.0f, 12.0f, 6.0f},
           Step{4, 9, 7.0f, 12.0f, 6.0f},
       }) {
    grid.raiseDensity(step.from, step.to, step.density);
    for (int ask = 0; ask < 2; ++ask) {
      EXPECT_FLOAT_EQ(grid.densitySum(0, 4), step.sum0to4) << step.from << " " << step.to;
      EXPECT_FLOAT_EQ(grid.densitySum(1, 2), step.sum1to2) << step.from << " " << step.to;
    }
  }
  grid.raiseDensityFloor(3, 6.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(0, 4), 6.0f + 6.0f + 6.0f + 6.0f);

  BarTimeGrid next;
  EXPECT_FLOAT_EQ(next.densitySum(0, 4), 0.0f);
  constexpr int kSpans = 300;
  for (int p = 0; p <= kSpans; ++p) next.raiseDensity(p, p + 1, static_cast<float>(p));
  for (int round = 0; round < 2; ++round) {
    for (int p = 0; p < kSpans; ++p) {
      EXPECT_FLOAT_EQ(next.densitySum(p, 1), static_cast<float>(p)) << p;
      EXPECT_FLOAT_EQ(next.densitySum(p, 2), static_cast<float>(2 * p + 1)) << p;
    }
  }
}

// A raise repeated within a bar changes nothing; the same raise in the next bar's grid must
// be written again.
TEST(BarTimeGridTest, ARepeatedRaiseCountsAgainInTheNextBar) {
  struct Raise {
    int from;
    int to;
    float density;
  };
  const Raise raises[] = {{0, 128, 0.5f}, {0, 128, 0.5f}, {0, 128, 0.25f}, {64, 128, 1.0f}, {0, 128, 0.5f}};
  for (int bar = 0; bar < 3; ++bar) {
    BarTimeGrid grid;
    EXPECT_FLOAT_EQ(grid.densitySum(0, 128), 0.0f) << bar;
    for (const Raise& raise : raises) grid.raiseDensity(raise.from, raise.to, raise.density);
    EXPECT_FLOAT_EQ(grid.densitySum(0, 64), 32.0f) << bar;
    EXPECT_FLOAT_EQ(grid.densitySum(64, 64), 64.0f) << bar;
    EXPECT_FLOAT_EQ(grid.density(127), 1.0f) << bar;
    EXPECT_FLOAT_EQ(grid.density(128), 0.0f) << bar;
  }
}

TEST(BarTimeGridTest, ExtentsAndFloorsOnlyRaise) {
  BarTimeGrid grid;
  grid.raiseExtent(0, 4.0f);
  grid.raiseExtent(0, 3.0f);
  EXPECT_FLOAT_EQ(grid.extent(0), 4.0f);
  grid.raiseDensity(0, 2, 0.5f);
  grid.raiseDensityFloor(3, 0.25f);
  EXPECT_FLOAT_EQ(grid.density(1), 0.5f);
  EXPECT_FLOAT_EQ(grid.density(3), 0.25f);
  EXPECT_FLOAT_EQ(grid.density(4), 0.0f);
}

TEST(BarTimeGridTest, PositionsNeverWrittenReadZero) {
  // A grid holds room only for what its bar writes; the rest of the bar reads as empty.
  BarTimeGrid grid;
  grid.raiseDensity(0, 4, 2.0f);
  grid.raiseExtent(2, 1.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(0, 5000), 8.0f);
  EXPECT_FLOAT_EQ(grid.density(4000), 0.0f);
  EXPECT_FLOAT_EQ(grid.extent(4000), 0.0f);
  grid.cover(4000);
  ASSERT_GE(grid.densities().size(), 4001u);
  ASSERT_EQ(grid.extents().size(), grid.densities().size());
  EXPECT_FLOAT_EQ(grid.densities()[4000], 0.0f);
  EXPECT_FLOAT_EQ(grid.extents()[2], 1.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(0, 5000), 8.0f);
}

TEST(BarTimeGridTest, TimePastTheGridIsClampedToItsLastPosition) {
  BarTimeGrid grid;
  const int last = BarTimeGrid::kPositions - 1;
  grid.raiseDensity(last - 1, last + 500, 1.0f);
  grid.raiseExtent(last + 10, 2.0f);
  grid.raiseDensity(-20, 2, 3.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(last - 1, 10), 2.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(last + 100, 128), 1.0f);
  EXPECT_FLOAT_EQ(grid.extent(last), 2.0f);
  EXPECT_FLOAT_EQ(grid.density(0), 3.0f);
  EXPECT_FLOAT_EQ(grid.density(2), 0.0f);
}

}  // namespace
}  // namespace vexnor
